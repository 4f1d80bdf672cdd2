// Screenshots where no PNG library is linked (the browser build): the encoder's own stored
// blocks, written whole.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png_writer.h"

namespace norvane {

bool writePalettePng(const std::string& path, const Framebuffer& frame, std::string& whyNot) {
  if (frame.width <= 0 || frame.height <= 0) {
    whyNot = "the screen has no picture";
    return false;
  }
  const std::string bytes = encodePalettePng(frame);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    whyNot = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    const int reason = !written ? writeErrno : errno;
    whyNot = reason != 0 ? std::strerror(reason) : "the picture could not be written";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace norvane
