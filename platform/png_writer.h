// Screenshots: 8-bit palette PNGs whose pixel values are the colour numbers drawn.
#pragma once

#include <string>

#include "framebuffer.h"
#include "png_encoder.h"

namespace norvane {

// Writes `frame` to `path`; false (and no file left behind) when it cannot, with the reason in
// `whyNot` (the system's word for it, such as "No space left on device").
bool writePalettePng(const std::string& path, const Framebuffer& frame, std::string& whyNot);
// The same, when the reason is not wanted.
inline bool writePalettePng(const std::string& path, const Framebuffer& frame) {
  std::string whyNot;
  return writePalettePng(path, frame, whyNot);
}

}  // namespace norvane
