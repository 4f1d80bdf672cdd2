#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace norvane {

namespace {

// Writes through libpng; false on any failure. Kept apart so no C++ object lives across the
// setjmp that libpng's error handling needs.
bool encode(std::FILE* file, const Framebuffer& frame) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kPalette[i]);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    png_write_row(png, frame.pixels.data() + static_cast<std::size_t>(y) * frame.width);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePalettePng(const std::string& path, const Framebuffer& frame, std::string& whyNot) {
  if (frame.width <= 0 || frame.height <= 0) {
    whyNot = "the screen has no picture";
    return false;
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    whyNot = std::strerror(errno);
    return false;
  }
  const bool encoded = encode(file, frame);
  const int encodeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeErrno = errno;
  if (!encoded || !closed) {
    // A write that failed on the way leaves its reason in errno; a full disk may only show
    // when the last buffer is flushed at the close.
    const int reason = !encoded ? encodeErrno : closeErrno;
    whyNot = reason != 0 ? std::strerror(reason) : "the picture could not be encoded";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace norvane
