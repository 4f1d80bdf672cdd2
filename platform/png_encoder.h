// Palette PNGs built in memory, with no compression library: the pixel rows go into stored
// deflate blocks, so any build can write a screenshot the desktop's readers open.
#pragma once

#include <string>

#include "framebuffer.h"
#include "monitor_colours.h"

namespace norvane {

// The bytes of an 8-bit palette PNG of `frame`: pixel value = colour number, the standard
// palette. `frame` must be at least one pixel wide and high.
std::string encodePalettePng(const Framebuffer& frame);

}  // namespace norvane
