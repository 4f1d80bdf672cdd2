// Screenshots: 8-bit palette PNGs whose pixel values are the colour numbers drawn.
#pragma once

#include <string>

#include "framebuffer.h"

namespace norvane {

// The standard 16-colour palette, as 0xRRGGBB.
extern const unsigned kPalette[16];

// Writes `frame` to `path`; false (and no file left behind) when it cannot, with the reason in
// `whyNot` (the system's word for it, such as "No space left on device").
bool writePalettePng(const std::string& path, const Framebuffer& frame, std::string& whyNot);
bool writePalettePng(const std::string& path, const Framebuffer& frame);

}  // namespace norvane
