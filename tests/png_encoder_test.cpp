#include <gtest/gtest.h>

#include <fstream>

#include "platform/png_encoder.h"
#include "tests/support/palette_png.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

// Every colour number, in a pattern that shows a row or column out of place.
Framebuffer patterned(int width, int height) {
  Framebuffer frame{width, height, {}, {}};
  frame.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      frame.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
  }
  return frame;
}

struct Size {
  int width, height;
};

// libpng checks the chunks' CRCs and zlib the Adler sum, so a wrong one fails the read.
TEST(PngEncoder, LibpngReadsBackEveryPixelAndTheStandardPalette) {
  const Size sizes[] = {
      {1, 1},      // the smallest picture
      {640, 103},  // just over one stored block of rows
      {720, 348},  // Hercules: several blocks, the last one short
      {640, 480},
  };
  test_support::TempFolder folder("png");
  for (const Size size : sizes) {
    const Framebuffer frame = patterned(size.width, size.height);
    const auto path = folder / "shot.png";
    std::ofstream(path, std::ios::binary) << encodePalettePng(frame);
    const auto image = test_support::readPalettePng(path.string());
    ASSERT_TRUE(image.has_value()) << size.width << "x" << size.height;
    EXPECT_EQ(image->width, size.width);
    EXPECT_EQ(image->height, size.height);
    EXPECT_EQ(image->pixels, frame.pixels) << size.width << "x" << size.height;
    ASSERT_EQ(image->palette.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i)
      EXPECT_EQ(image->palette[i], kPalette[i]) << i;
  }
}

}  // namespace
}  // namespace norvane
