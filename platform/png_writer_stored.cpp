// Screenshots where no PNG library is linked (the browser build): the encoder's own stored
// blocks, written whole.
#include <cstdio>

#include "png_writer.h"

namespace norvane {

bool writePalettePng(const std::string& path, const Framebuffer& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  const std::string bytes = encodePalettePng(frame);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace norvane
