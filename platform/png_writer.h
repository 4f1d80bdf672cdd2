// Screenshots: 8-bit palette PNGs whose pixel values are the colour numbers drawn.
#pragma once

#include <string>

#include "framebuffer.h"
#include "png_encoder.h"

namespace norvane {

// Writes `frame` to `path`; false (and no file left behind) when it cannot.
bool writePalettePng(const std::string& path, const Framebuffer& frame);

}  // namespace norvane
