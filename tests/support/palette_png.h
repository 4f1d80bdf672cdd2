// Reading back the program's screenshots: 8-bit palette PNGs whose pixel values are the colour
// numbers drawn.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test_support {

struct PalettePng {
  int width = 0;
  int height = 0;
  std::vector<unsigned> palette;     // 0xRRGGBB, in palette order
  std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

namespace detail {

// libpng's errors jump back here; nothing that needs destroying lives across the jump.
inline bool decodePalettePng(std::FILE* file, PalettePng& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 || png_get_PLTE(png, info, &palette, &entries) == 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  for (int i = 0; i < entries; ++i) {
    image.palette.push_back((unsigned{palette[i].red} << 16) | (unsigned{palette[i].green} << 8) |
                            palette[i].blue);
  }
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace detail

// The picture, or nothing when the file is missing or not an 8-bit palette PNG.
inline std::optional<PalettePng> readPalettePng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  PalettePng image;
  const bool decoded = detail::decodePalettePng(file, image);
  std::fclose(file);
  if (!decoded) return std::nullopt;
  return image;
}

}  // namespace norvane::test_support
