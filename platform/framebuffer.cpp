#include "framebuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "font8x8.h"
#include "palette.h"

namespace norvane {

namespace {

// Coordinates are kept within this bound so that every product in the line arithmetic fits in
// 64 bits; the program itself only passes 16-bit values.
constexpr long long kCoordinateBound = 1 << 20;

long long bounded(long long v) {
  return std::clamp(v, -kCoordinateBound, kCoordinateBound);
}

// Long dash, gap, short dash, gap: the centre line of runways and the omni line.
constexpr unsigned kCentreLinePattern = 0b0011100011111111;

// How a line wholly inside the frame walks its pixels: one step along the major axis each time,
// one along the minor axis whenever the error term comes round.
struct PixelSteps {
  std::ptrdiff_t start;
  std::ptrdiff_t majorStride;
  std::ptrdiff_t minorStride;
  long long remainder;
  long long rise;
  long long denominator;
};

// Specialised by write mode and line style, so that the inner loop carries no test of either.
template <bool kXor, bool kDashed>
void stepPixels(std::uint8_t* pixels, long long first, long long last, PixelSteps steps,
                std::uint8_t colour) {
  std::ptrdiff_t at = steps.start;
  long long remainder = steps.remainder;
  for (long long i = first; i <= last; ++i) {
    if (!kDashed || ((kCentreLinePattern >> (i % 16)) & 1U) != 0) {
      pixels[at] = kXor ? static_cast<std::uint8_t>(pixels[at] ^ colour) : colour;
    }
    at += steps.majorStride;
    // The rise never exceeds the denominator, so one correction a step is enough.
    remainder += steps.rise;
    if (remainder >= steps.denominator) {
      remainder -= steps.denominator;
      at += steps.minorStride;
    }
  }
}

// Rounded-half-up division for non-negative numerators and positive divisors.
long long divideRounded(long long numerator, long long denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

}  // namespace

void Graphics::open(int width, int height, int xAspect, int yAspect) {
  frame_.width = width;
  frame_.height = height;
  frame_.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  frame_.rowEdits.assign(static_cast<std::size_t>(height), 0);
  xAspect_ = xAspect;
  yAspect_ = yAspect;
  setGraphMode();
}

void Graphics::setGraphMode() {
  std::fill(frame_.pixels.begin(), frame_.pixels.end(), std::uint8_t{0});
  touchRows(0, frame_.height - 1);
  view_ = {0, 0, getMaxX(), getMaxY()};
  clip_ = view_;
  cpX_ = 0;
  cpY_ = 0;
  colour_ = kWhite;
  writeMode_ = WriteMode::Copy;
  lineStyle_ = LineStyle::Solid;
}

void Graphics::getAspectRatio(int& xAspect, int& yAspect) const {
  xAspect = xAspect_;
  yAspect = yAspect_;
}

void Graphics::setViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A box outside the screen or upside down is refused and the old viewport stays.
  if (x1 < 0 || y1 < 0 || x2 > getMaxX() || y2 > getMaxY() || x1 > x2 || y1 > y2) return;
  view_ = {x1, y1, x2, y2};
  clip_ = clip ? view_ : Box{0, 0, getMaxX(), getMaxY()};
  cpX_ = 0;
  cpY_ = 0;
}

void Graphics::clearViewPort() {
  touchRows(view_.top, view_.bottom);
  for (int y = view_.top; y <= view_.bottom; ++y) {
    auto row = frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame_.width;
    std::fill(row + view_.left, row + view_.right + 1, std::uint8_t{0});
  }
  cpX_ = 0;
  cpY_ = 0;
}

void Graphics::moveTo(int x, int y) {
  cpX_ = x;
  cpY_ = y;
}

void Graphics::lineTo(int x, int y) {
  line(cpX_, cpY_, x, y);
  moveTo(x, y);
}

void Graphics::line(int x1, int y1, int x2, int y2) {
  rasterLine(bounded(static_cast<long long>(x1) + view_.left),
             bounded(static_cast<long long>(y1) + view_.top),
             bounded(static_cast<long long>(x2) + view_.left),
             bounded(static_cast<long long>(y2) + view_.top));
}

void Graphics::touchRows(long long top, long long bottom) {
  const long long from = std::max(top, 0LL);
  const long long to = std::min(bottom, static_cast<long long>(frame_.rowEdits.size()) - 1);
  for (long long y = from; y <= to; ++y)
    ++frame_.rowEdits[static_cast<std::size_t>(y)];
}

void Graphics::plotClipped(long long x, long long y, std::uint8_t colour, bool xorMode) {
  if (x < clip_.left || x > clip_.right || y < clip_.top || y > clip_.bottom) return;
  ++frame_.rowEdits[static_cast<std::size_t>(y)];
  std::uint8_t& pixel =
      frame_.pixels[static_cast<std::size_t>(y) * frame_.width + static_cast<std::size_t>(x)];
  pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ colour) : colour;
}

// The pixels of a line depend only on its two end points, never on the order they are given in
// nor on the clip box: the line always steps from the same end, and clipping only skips pixels.
// That is what lets a needle drawn twice in XOR leave the screen exactly as it was.
void Graphics::rasterLine(long long x1, long long y1, long long x2, long long y2) {
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if (xMajor ? (x1 > x2 || (x1 == x2 && y1 > y2)) : (y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long major = xMajor ? x2 - x1 : y2 - y1;
  const long long minorSpan = xMajor ? y2 - y1 : x2 - x1;
  const long long minorStep = minorSpan < 0 ? -1 : 1;
  const long long minorLength = std::llabs(minorSpan);
  const long long majorStart = xMajor ? x1 : y1;
  const long long minorStart = xMajor ? y1 : x1;

  // Only the steps whose major coordinate lies inside the clip box need computing.
  const long long clipLow = xMajor ? clip_.left : clip_.top;
  const long long clipHigh = xMajor ? clip_.right : clip_.bottom;
  const long long first = std::max(0LL, clipLow - majorStart);
  const long long last = std::min(major, clipHigh - majorStart);

  if (first > last) return;
  touchRows(std::max(std::min(y1, y2), static_cast<long long>(clip_.top)),
            std::min(std::max(y1, y2), static_cast<long long>(clip_.bottom)));

  // The minor offset of step i is the rounded i * minorLength / major; it is found once for the
  // first step and then carried forward with an error term, which gives the same pixels.
  const long long denominator = 2 * std::max(major, 1LL);
  long long minorOffset = first == 0 ? 0 : divideRounded(first * minorLength, major);
  long long remainder = 2 * first * minorLength + major - minorOffset * denominator;
  const auto colour = static_cast<std::uint8_t>(colour_);
  const bool xorMode = writeMode_ == WriteMode::Xor;
  const bool dashed = lineStyle_ == LineStyle::Centre;

  // Most lines lie wholly inside the clip box: those step a pixel pointer with no checks. The
  // minor coordinate only moves one way, so its two ends tell.
  const long long minorLow = xMajor ? clip_.top : clip_.left;
  const long long minorHigh = xMajor ? clip_.bottom : clip_.right;
  const long long minorFirst = minorStart + minorStep * minorOffset;
  const long long lastOffset =
      last == major ? minorLength : divideRounded(last * minorLength, major);
  const long long minorLast = minorStart + minorStep * lastOffset;
  const bool inside =
      std::min(minorFirst, minorLast) >= minorLow && std::max(minorFirst, minorLast) <= minorHigh;
  if (inside) {
    // Inside the clip box every offset lies within the frame, so it fits a pointer difference
    // on every target.
    const long long width = frame_.width;
    const long long a = majorStart + first;
    const PixelSteps steps{
        static_cast<std::ptrdiff_t>(xMajor ? minorFirst * width + a : a * width + minorFirst),
        static_cast<std::ptrdiff_t>(xMajor ? 1 : width),
        static_cast<std::ptrdiff_t>((xMajor ? width : 1) * minorStep),
        remainder,
        2 * minorLength,
        denominator};
    std::uint8_t* pixels = frame_.pixels.data();
    if (xorMode) {
      dashed ? stepPixels<true, true>(pixels, first, last, steps, colour)
             : stepPixels<true, false>(pixels, first, last, steps, colour);
    } else {
      dashed ? stepPixels<false, true>(pixels, first, last, steps, colour)
             : stepPixels<false, false>(pixels, first, last, steps, colour);
    }
    return;
  }

  for (long long i = first; i <= last; ++i) {
    if (!dashed || ((kCentreLinePattern >> (i % 16)) & 1U) != 0) {
      const long long a = majorStart + i;
      const long long b = minorStart + minorStep * minorOffset;
      if (xMajor) {
        plotClipped(a, b, colour, xorMode);
      } else {
        plotClipped(b, a, colour, xorMode);
      }
    }
    remainder += 2 * minorLength;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++minorOffset;
    }
  }
}

void Graphics::circle(int x, int y, int radius) {
  if (radius < 0 || !isOpen()) return;
  // The vertical radius follows the aspect ratio so the circle looks round on the monitor.
  const long long rx = std::min(radius, 4096);
  const long long ry = std::llround(static_cast<double>(rx) * xAspect_ / yAspect_);
  const long long cx = static_cast<long long>(x) + view_.left;
  const long long cy = static_cast<long long>(y) + view_.top;
  const auto colour = static_cast<std::uint8_t>(colour_);
  auto plotFour = [&](long long dx, long long dy) {
    plotClipped(cx + dx, cy + dy, colour, false);
    plotClipped(cx - dx, cy + dy, colour, false);
    plotClipped(cx + dx, cy - dy, colour, false);
    plotClipped(cx - dx, cy - dy, colour, false);
  };
  // Walking both axes keeps the outline closed where it runs steep as well as where it is flat.
  for (long long dx = 0; dx <= rx; ++dx) {
    const double t = rx == 0 ? 0.0 : static_cast<double>(dx) / static_cast<double>(rx);
    plotFour(dx, std::llround(static_cast<double>(ry) * std::sqrt(std::max(0.0, 1.0 - t * t))));
  }
  for (long long dy = 0; dy <= ry; ++dy) {
    const double t = ry == 0 ? 0.0 : static_cast<double>(dy) / static_cast<double>(ry);
    plotFour(std::llround(static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - t * t))), dy);
  }
}

void Graphics::putPixel(int x, int y, int colour) {
  plotClipped(static_cast<long long>(x) + view_.left, static_cast<long long>(y) + view_.top,
              static_cast<std::uint8_t>(colour & 15), false);
}

int Graphics::getPixel(int x, int y) const {
  const long long sx = static_cast<long long>(x) + view_.left;
  const long long sy = static_cast<long long>(y) + view_.top;
  if (sx < 0 || sy < 0 || sx > getMaxX() || sy > getMaxY()) return 0;
  return frame_.at(static_cast<int>(sx), static_cast<int>(sy));
}

void Graphics::outText(std::string_view text) {
  outTextXY(cpX_, cpY_, text);
  cpX_ += textWidth(text);
}

void Graphics::outTextXY(int x, int y, std::string_view text) {
  long long left = static_cast<long long>(x) + view_.left;
  const long long top = static_cast<long long>(y) + view_.top;
  for (char c : text) {
    if (left > clip_.right) break;
    if (left + 7 >= clip_.left) drawGlyph(left, top, static_cast<unsigned char>(c));
    left += 8;
  }
}

void Graphics::drawGlyph(long long x, long long y, unsigned char code) {
  const GlyphRows& rows = glyphRows(code);
  const auto colour = static_cast<std::uint8_t>(colour_);
  const bool inside =
      x >= clip_.left && x + 7 <= clip_.right && y >= clip_.top && y + 7 <= clip_.bottom;
  if (inside) touchRows(y, y + 7);
  for (int row = 0; row < 8; ++row) {
    std::uint8_t* line = inside ? frame_.pixels.data() + (y + row) * frame_.width + x : nullptr;
    // Only the lit pixels of a row are visited, most significant bit (leftmost) first.
    for (unsigned bits = rows[static_cast<std::size_t>(row)]; bits != 0; bits &= bits - 1) {
      const int column = 7 - std::countr_zero(bits);
      if (inside) {
        line[column] = colour;
      } else {
        plotClipped(x + column, y + row, colour, false);
      }
    }
  }
}

}  // namespace norvane
