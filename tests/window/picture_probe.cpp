// Answers the window test's questions about a picture in the program's own colour numbers:
// a screenshot PNG the program wrote (its pixel values are the colour numbers), or a capture of
// the window (a PPM of the window's pixels, which the frame fills letterboxed at a whole scale).
//
//   norvane_picture_probe FILE.png QUERY...
//   norvane_picture_probe FILE.ppm FRAME_WIDTHxFRAME_HEIGHT QUERY...
//
// Queries, one answer line each, in frame coordinates:
//   at:X,Y                 the colour number there; -1 for a colour not in the palette
//   count:C:X0,Y0,X1,Y1    how many pixels of colour C the box (corners included) holds
//   centre:C:X0,Y0,X1,Y1   "X Y", the mean place of those pixels to 0.1, or "none"
//   text:X,Y,N             the characters of the font in N cells from (X, Y), blanks around
//                          them dropped; '?' for a cell that is no character
//   size                   the frame's size, "WxH"
//   differs:FILE.png       how many pixels differ from those of the screenshot FILE.png, which
//                          must be of the same size
//   bars                   (captures only) how many window pixels outside the picture are not
//                          black
//   window                 (captures only) the window's size, "WxH"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/palette_png.h"
#include "tests/support/screen_text.h"

namespace {

// The standard 16-colour palette, as 0xRRGGBB, written down here on its own so that a wrong
// colour in the program cannot go unseen.
constexpr unsigned kStandardPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Picture {
  int width = 0, height = 0;
  std::vector<int> colours;  // colour numbers, row by row; -1 where no palette colour is shown
  // Captures only: the window's size and its non-black pixels around the picture.
  std::optional<std::string> windowSize;
  int barPixels = 0;

  int at(int x, int y) const { return colours[static_cast<std::size_t>(y) * width + x]; }
};

int colourNumber(unsigned rgb) {
  for (int i = 0; i < 16; ++i) {
    if (kStandardPalette[i] == rgb) return i;
  }
  return -1;
}

std::optional<Picture> readPng(const std::string& path) {
  const auto image = norvane::test_support::readPalettePng(path);
  if (!image) return std::nullopt;
  Picture picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.colours.assign(image->pixels.begin(), image->pixels.end());
  return picture;
}

struct RgbImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  unsigned at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (unsigned{rgb[i]} << 16) | (unsigned{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

std::optional<RgbImage> readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  RgbImage image;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255 || image.width <= 0 || image.height <= 0) {
    return std::nullopt;
  }
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  if (!in) return std::nullopt;
  return image;
}

// Where a frame shows in a window: as many whole times its width as fit, 4:3 tall, centred.
// Each frame pixel is then read at the middle of the block it fills.
std::optional<Picture> frameInWindow(const RgbImage& window, int frameWidth, int frameHeight) {
  const int pictureWidth = frameWidth;
  const int pictureHeight = frameWidth * 3 / 4;
  const int scale = std::min(window.width / pictureWidth, window.height / pictureHeight);
  if (scale < 1) return std::nullopt;
  const int w = scale * pictureWidth;
  const int h = scale * pictureHeight;
  const int left = (window.width - w) / 2;
  const int top = (window.height - h) / 2;

  Picture picture;
  picture.width = frameWidth;
  picture.height = frameHeight;
  for (int y = 0; y < frameHeight; ++y) {
    const int windowY = top + (2 * y + 1) * h / (2 * frameHeight);
    for (int x = 0; x < frameWidth; ++x)
      picture.colours.push_back(colourNumber(window.at(left + x * scale + scale / 2, windowY)));
  }
  picture.windowSize = std::to_string(window.width) + "x" + std::to_string(window.height);
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool inside = x >= left && x < left + w && y >= top && y < top + h;
      if (!inside && window.at(x, y) != 0) ++picture.barPixels;
    }
  }
  return picture;
}

struct Box {
  int x0, y0, x1, y1;
};

// "C:X0,Y0,X1,Y1", clipped to the picture.
std::optional<std::pair<int, Box>> parseColourBox(const std::string& text, const Picture& p) {
  int colour = 0;
  Box box{};
  char c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  std::istringstream in(text);
  if (!(in >> colour >> c1 >> box.x0 >> c2 >> box.y0 >> c3 >> box.x1 >> c4 >> box.y1) ||
      c1 != ':' || c2 != ',' || c3 != ',' || c4 != ',' || !in.eof()) {
    return std::nullopt;
  }
  box.x0 = std::max(box.x0, 0);
  box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, p.width - 1);
  box.y1 = std::min(box.y1, p.height - 1);
  return std::pair{colour, box};
}

std::optional<std::string> answer(const std::string& query, const Picture& picture) {
  const auto colon = query.find(':');
  const std::string kind = query.substr(0, colon);
  const std::string rest = colon == std::string::npos ? "" : query.substr(colon + 1);
  if (kind == "size" && colon == std::string::npos) {
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
  }
  if (picture.windowSize && colon == std::string::npos) {
    if (kind == "bars") return std::to_string(picture.barPixels);
    if (kind == "window") return *picture.windowSize;
  }
  if (kind == "at") {
    int x = 0, y = 0;
    char comma = 0;
    std::istringstream in(rest);
    if (!(in >> x >> comma >> y) || comma != ',' || !in.eof()) return std::nullopt;
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return std::nullopt;
    return std::to_string(picture.at(x, y));
  }
  if (kind == "text") {
    int x = 0, y = 0, cells = 0;
    char c1 = 0, c2 = 0;
    std::istringstream in(rest);
    if (!(in >> x >> c1 >> y >> c2 >> cells) || c1 != ',' || c2 != ',' || !in.eof()) {
      return std::nullopt;
    }
    if (x < 0 || y < 0 || cells < 1 || x + 8 * cells > picture.width || y + 8 > picture.height) {
      return std::nullopt;
    }
    norvane::Framebuffer frame;
    frame.width = picture.width;
    frame.height = picture.height;
    for (int colour : picture.colours)
      frame.pixels.push_back(colour == 0 ? 0 : 1);  // an unknown colour is lit too
    std::string text = norvane::test_support::readScreenText(frame, x, y, cells);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }
  if (kind == "differs") {
    const auto other = readPng(rest);
    if (!other || other->width != picture.width || other->height != picture.height) {
      return std::nullopt;
    }
    long count = 0;
    for (std::size_t i = 0; i < picture.colours.size(); ++i)
      count += picture.colours[i] != other->colours[i] ? 1 : 0;
    return std::to_string(count);
  }
  if (kind == "count" || kind == "centre") {
    const auto parsed = parseColourBox(rest, picture);
    if (!parsed) return std::nullopt;
    const auto& [colour, box] = *parsed;
    long count = 0, sumX = 0, sumY = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
      for (int x = box.x0; x <= box.x1; ++x) {
        if (picture.at(x, y) != colour) continue;
        ++count, sumX += x, sumY += y;
      }
    }
    if (kind == "count") return std::to_string(count);
    if (count == 0) return "none";
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << static_cast<double>(sumX) / count << ' '
        << static_cast<double>(sumY) / count;
    return out.str();
  }
  return std::nullopt;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int fail(const std::string& message) {
  std::cerr << "norvane_picture_probe: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: norvane_picture_probe FILE.png|FILE.ppm WxH QUERY...");
  const std::string file = argv[1];
  int firstQuery = 2;
  std::optional<Picture> picture;
  if (endsWith(file, ".ppm")) {
    int frameWidth = 0, frameHeight = 0;
    char times = 0;
    std::istringstream size(argv[2]);
    if (!(size >> frameWidth >> times >> frameHeight) || times != 'x' || frameWidth <= 0 ||
        frameHeight <= 0) {
      return fail(std::string("not a frame size: ") + argv[2]);
    }
    firstQuery = 3;
    const auto window = readPpm(file);
    if (!window) return fail("cannot read " + file);
    picture = frameInWindow(*window, frameWidth, frameHeight);
    if (!picture) return fail("the window is smaller than the frame");
  } else {
    picture = readPng(file);
    if (!picture) return fail("cannot read " + file + " as a palette PNG");
  }
  for (int i = firstQuery; i < argc; ++i) {
    const auto result = answer(argv[i], *picture);
    if (!result) return fail(std::string("not a query for this picture: ") + argv[i]);
    std::cout << *result << '\n';
  }
  return 0;
}
