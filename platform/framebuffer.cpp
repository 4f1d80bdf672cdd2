#include "framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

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

// A byte of ones for each lit pixel of a glyph row, the leftmost pixel (the row's highest bit)
// first in memory.
constexpr std::array<std::uint64_t, 256> kRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    // Built by shifts in the machine's byte order (std::bit_cast is missing from the browser
    // build's library).
    std::uint64_t mask = 0;
    for (unsigned column = 0; column < 8; ++column) {
      if (((bits >> (7 - column)) & 1U) == 0) continue;
      const unsigned byte = std::endian::native == std::endian::little ? column : 7 - column;
      mask |= std::uint64_t{0xFF} << (8 * byte);
    }
    masks[bits] = mask;
  }
  return masks;
}();
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The lit pixels of each glyph row.
constexpr std::array<std::uint8_t, 256> kRowPixelCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned bits = 0; bits < 256; ++bits)
    counts[bits] = static_cast<std::uint8_t>(std::popcount(bits));
  return counts;
}();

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
  pixelsWritten_ += frame_.pixels.size();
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
  pixelsWritten_ += static_cast<std::uint64_t>(view_.right - view_.left + 1) *
                    static_cast<std::uint64_t>(view_.bottom - view_.top + 1);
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
  rasterLine(static_cast<long long>(x1) + view_.left, static_cast<long long>(y1) + view_.top,
             static_cast<long long>(x2) + view_.left, static_cast<long long>(y2) + view_.top);
}

void Graphics::touchRows(long long top, long long bottom) {
  const long long from = std::max(top, 0LL);
  const long long to = std::min(bottom, static_cast<long long>(frame_.rowEdits.size()) - 1);
  if (from <= to) touchFrameRows(from, to);
}

void Graphics::touchFrameRows(long long top, long long bottom) {
  std::uint32_t* row = frame_.rowEdits.data() + top;
  long long count = bottom - top + 1;
  // A few neighbouring counts moved together become one vector add; the rows a line or a glyph
  // crosses are a handful to a few dozen.
  constexpr long long kRowsTogether = 4;
  for (; count >= kRowsTogether; count -= kRowsTogether, row += kRowsTogether) {
    for (long long i = 0; i < kRowsTogether; ++i)
      ++row[i];
  }
  for (; count > 0; --count, ++row)
    ++*row;
}

void Graphics::plotClipped(long long x, long long y, std::uint8_t colour, bool xorMode) {
  if (x < clip_.left || x > clip_.right || y < clip_.top || y > clip_.bottom) return;
  ++frame_.rowEdits[static_cast<std::size_t>(y)];
  ++pixelsWritten_;
  std::uint8_t& pixel =
      frame_.pixels[static_cast<std::size_t>(y) * frame_.width + static_cast<std::size_t>(x)];
  pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ colour) : colour;
}

namespace {

// Step i along a line's major axis lies at minor offset round(i * minorLength / major), halves
// up. The steps that share a minor offset form one run: a piece of a row when the line is flatter
// than 45 degrees, of a column when it is steeper.
//
// The pixels depend only on the two end points, never on the order they are given in nor on the
// box: the line always steps from the same end, and the box only leaves runs or pieces of them
// out. That is what lets a needle drawn twice in XOR leave the screen exactly as it was.
struct LinePlan {
  bool xMajor;
  long long major, minorLength;
  long long majorStart, minorStart, minorStep;
  long long first, last;  // the steps inside the box
  long long offset;       // the minor offset of step `first`
};

// A walk along a plan's runs from its first step. Run ends are carried from run to run with an
// error term: each run is major / minorLength steps long, or one more.
struct RunWalk {
  long long offset;  // the minor offset of the current run
  long long runEnd;  // the last step of the current run
  long long quotient = 0, remainder = 0, error = 0, twiceLength = 0;

  explicit RunWalk(const LinePlan& plan) : offset(plan.offset), runEnd(plan.last) {
    if (plan.minorLength == 0) return;
    twiceLength = 2 * plan.minorLength;
    quotient = (2 * plan.major) / twiceLength;
    remainder = (2 * plan.major) % twiceLength;
    const long long next = (2 * offset + 1) * plan.major;
    const long long nextStart = (next + twiceLength - 1) / twiceLength;
    error = nextStart * twiceLength - next;
    runEnd = nextStart - 1;
  }

  void next() {
    ++offset;
    runEnd += quotient;
    error -= remainder;
    if (error < 0) {
      error += twiceLength;
      ++runEnd;
    }
  }
};

// The set-up of a line, once: which way it runs, and all its steps.
LinePlan planLine(long long x1, long long y1, long long x2, long long y2) {
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if (xMajor ? (x1 > x2 || (x1 == x2 && y1 > y2)) : (y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long major = xMajor ? x2 - x1 : y2 - y1;
  const long long minorSpan = xMajor ? y2 - y1 : x2 - x1;
  return {.xMajor = xMajor,
          .major = major,
          .minorLength = std::llabs(minorSpan),
          .majorStart = xMajor ? x1 : y1,
          .minorStart = xMajor ? y1 : x1,
          .minorStep = minorSpan < 0 ? -1 : 1,
          .first = 0,
          .last = major,
          .offset = 0};
}

// Leaves in the plan only the steps and runs inside the box; false when none is.
bool clipPlan(LinePlan& plan, long long left, long long top, long long right, long long bottom) {
  const bool xMajor = plan.xMajor;
  // The run of minor offset m starts at step ceil((2m - 1) * major / (2 * minorLength)).
  const long long twiceLength = 2 * plan.minorLength;
  const auto runStart = [&plan, twiceLength](long long m) {
    return m == 0 ? 0 : ((2 * m - 1) * plan.major + twiceLength - 1) / twiceLength;
  };

  // Only the steps inside the box need computing: those whose major coordinate lies inside it,
  // and of those, the runs whose minor coordinate does.
  long long first = std::max(0LL, (xMajor ? left : top) - plan.majorStart);
  long long last = std::min(plan.major, (xMajor ? right : bottom) - plan.majorStart);
  const long long minorLow = xMajor ? top : left;
  const long long minorHigh = xMajor ? bottom : right;
  const long long lowestOffset =
      std::max(0LL, plan.minorStep > 0 ? minorLow - plan.minorStart : plan.minorStart - minorHigh);
  const long long highestOffset =
      std::min(plan.minorLength,
               plan.minorStep > 0 ? minorHigh - plan.minorStart : plan.minorStart - minorLow);
  if (lowestOffset > highestOffset) return false;
  first = std::max(first, runStart(lowestOffset));
  if (highestOffset < plan.minorLength) last = std::min(last, runStart(highestOffset + 1) - 1);
  if (first > last) return false;

  plan.first = first;
  plan.last = last;
  plan.offset = first == 0 ? 0 : divideRounded(first * plan.minorLength, plan.major);
  return true;
}

// `emit(alongRow, minor, majorFirst, majorLast, firstStep)` is given each run of the plan, in
// order from the line's start.
template <typename Emit>
void forEachRun(const LinePlan& plan, Emit emit) {
  RunWalk walk(plan);
  for (long long from = plan.first; from <= plan.last;) {
    const long long to = std::min(walk.runEnd, plan.last);
    emit(plan.xMajor, plan.minorStart + plan.minorStep * walk.offset, plan.majorStart + from,
         plan.majorStart + to, from);
    from = to + 1;
    walk.next();
  }
}

// A line's pixel, written in XOR mode or in copy mode.
template <bool kXor>
void writePixel(std::uint8_t* at, std::uint8_t colour) {
  *at = kXor ? static_cast<std::uint8_t>(*at ^ colour) : colour;
}

// A solid line's runs follow each other: the pixel after a run's last is the next run's first
// but for one step across. So one pointer walks the whole line, a run at a time.
template <bool kAlongRows, bool kXor>
void writeSolidRuns(const LinePlan& plan, std::uint8_t* at, std::ptrdiff_t width,
                    std::uint8_t colour) {
  const std::ptrdiff_t majorStride = kAlongRows ? 1 : width;
  const std::ptrdiff_t minorStride = (kAlongRows ? width : 1) * plan.minorStep;
  RunWalk walk(plan);
  for (long long from = plan.first; from <= plan.last;) {
    const long long to = std::min(walk.runEnd, plan.last);
    for (long long n = to - from; n >= 0; --n, at += majorStride)
      writePixel<kXor>(at, colour);
    at += minorStride;
    from = to + 1;
    walk.next();
  }
}

// Near the diagonal the runs are a pixel or two long, and stepping pixel by pixel with the error
// term of the rounded offset costs less than starting runs.
template <bool kAlongRows, bool kXor>
void writeSolidSteps(const LinePlan& plan, std::uint8_t* at, std::ptrdiff_t width,
                     std::uint8_t colour) {
  const std::ptrdiff_t majorStride = kAlongRows ? 1 : width;
  const std::ptrdiff_t minorStride = (kAlongRows ? width : 1) * plan.minorStep;
  const long long denominator = 2 * plan.major;
  const long long rise = 2 * plan.minorLength;
  // 2 * i * minorLength + major, less the offset's share: below the denominator at every step.
  long long remainder = 2 * plan.first * plan.minorLength + plan.major - plan.offset * denominator;
  for (long long n = plan.last - plan.first; n >= 0; --n) {
    writePixel<kXor>(at, colour);
    at += majorStride;
    remainder += rise;
    if (remainder >= denominator) {
      remainder -= denominator;
      at += minorStride;
    }
  }
}

// Runs of fewer steps than this on average are stepped pixel by pixel.
constexpr long long kShortestRun = 4;

template <bool kAlongRows, bool kXor>
void writeSolidLine(const LinePlan& plan, std::uint8_t* pixels, std::ptrdiff_t width,
                    std::uint8_t colour) {
  const long long a = plan.majorStart + plan.first;
  const long long b = plan.minorStart + plan.minorStep * plan.offset;
  std::uint8_t* at = pixels + (kAlongRows ? b * width + a : a * width + b);
  if (plan.major < kShortestRun * plan.minorLength) {
    writeSolidSteps<kAlongRows, kXor>(plan, at, width, colour);
  } else {
    writeSolidRuns<kAlongRows, kXor>(plan, at, width, colour);
  }
}

}  // namespace

// Each run is clipped as a whole, so the per-pixel work is only the write itself.
void Graphics::rasterLine(long long x1, long long y1, long long x2, long long y2) {
  const long long top = std::min(y1, y2);
  const long long bottom = std::max(y1, y2);
  // Most lines lie wholly inside the clip box: those skip the clipping, and the rows they cross
  // are all in the frame.
  const bool inside = std::min(x1, x2) >= clip_.left && std::max(x1, x2) <= clip_.right &&
                      top >= clip_.top && bottom <= clip_.bottom;
  if (inside) {
    touchFrameRows(top, bottom);
  } else {
    x1 = bounded(x1);
    y1 = bounded(y1);
    x2 = bounded(x2);
    y2 = bounded(y2);
  }
  LinePlan plan = planLine(x1, y1, x2, y2);
  if (!inside) {
    if (!clipPlan(plan, clip_.left, clip_.top, clip_.right, clip_.bottom)) return;
    touchRows(std::max(top, static_cast<long long>(clip_.top)),
              std::min(bottom, static_cast<long long>(clip_.bottom)));
  }
  const auto colour = static_cast<std::uint8_t>(colour_);
  const bool xorMode = writeMode_ == WriteMode::Xor;
  const std::ptrdiff_t width = frame_.width;
  std::uint8_t* const pixels = frame_.pixels.data();
  if (lineStyle_ == LineStyle::Solid) {
    pixelsWritten_ += static_cast<std::uint64_t>(plan.last - plan.first + 1);
    if (xorMode) {
      plan.xMajor ? writeSolidLine<true, true>(plan, pixels, width, colour)
                  : writeSolidLine<false, true>(plan, pixels, width, colour);
    } else {
      plan.xMajor ? writeSolidLine<true, false>(plan, pixels, width, colour)
                  : writeSolidLine<false, false>(plan, pixels, width, colour);
    }
    return;
  }
  forEachRun(plan,
             [&](bool alongRow, long long minor, long long from, long long to, long long step) {
               const std::ptrdiff_t stride = alongRow ? 1 : width;
               std::uint8_t* at = pixels + (alongRow ? minor * width + from : from * width + minor);
               for (long long i = step; i <= step + (to - from); ++i, at += stride) {
                 if (((kCentreLinePattern >> (i % 16)) & 1U) == 0) continue;
                 *at = xorMode ? static_cast<std::uint8_t>(*at ^ colour) : colour;
                 ++pixelsWritten_;
               }
             });
}

LineRuns Graphics::traceLines(std::span<const LineSegment> lines) const {
  LineRuns traced;
  const auto width = static_cast<std::int32_t>(frame_.width);
  for (const LineSegment& l : lines) {
    LinePlan plan = planLine(bounded(static_cast<long long>(l.x1) + view_.left),
                             bounded(static_cast<long long>(l.y1) + view_.top),
                             bounded(static_cast<long long>(l.x2) + view_.left),
                             bounded(static_cast<long long>(l.y2) + view_.top));
    if (!clipPlan(plan, 0, 0, getMaxX(), getMaxY())) continue;
    forEachRun(plan, [&](bool alongRow, long long minor, long long from, long long to, long long) {
      // Inside the frame, so every coordinate and offset fits 32 bits.
      const auto m = static_cast<std::int32_t>(minor);
      const auto a = static_cast<std::int32_t>(from);
      const auto b = static_cast<std::int32_t>(to);
      traced.add(alongRow, m, a, b, alongRow ? m * width + a : a * width + m);
    });
  }
  return traced;
}

LineRuns Graphics::traceText(int x, int y, std::string_view text) const {
  LineRuns traced;
  long long left = static_cast<long long>(x) + view_.left;
  const long long top = static_cast<long long>(y) + view_.top;
  for (const char c : text) {
    const GlyphRows& rows = glyphRows(static_cast<unsigned char>(c));
    for (int row = 0; row < 8; ++row) {
      const long long screenY = top + row;
      if (screenY < 0 || screenY > getMaxY()) continue;
      // The glyph's leftmost pixel is its row's highest bit.
      unsigned bits = rows[static_cast<std::size_t>(row)];
      while (bits != 0) {
        const int firstLit = std::countl_zero(static_cast<std::uint8_t>(bits));
        const int lit = std::countl_one(static_cast<std::uint8_t>(bits << firstLit));
        const long long from = std::max(left + firstLit, 0LL);
        const long long to = std::min(left + firstLit + lit - 1, static_cast<long long>(getMaxX()));
        if (from <= to) {
          const auto m = static_cast<std::int32_t>(screenY);
          traced.add(true, m, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to),
                     m * frame_.width + static_cast<std::int32_t>(from));
        }
        bits &= 0xFFu >> (firstLit + lit);
      }
    }
    left += 8;
  }
  return traced;
}

void LineRuns::add(bool alongRow, std::int32_t minor, std::int32_t first, std::int32_t last,
                   std::int32_t start) {
  const bool firstRun = pixels == 0;
  (alongRow ? alongRows_ : downColumns_).push_back({minor, first, last, start});
  pixels += static_cast<std::uint64_t>(last - first + 1);
  const int runLeft = alongRow ? first : minor;
  const int runRight = alongRow ? last : minor;
  const int runTop = alongRow ? minor : first;
  const int runBottom = alongRow ? minor : last;
  left = firstRun ? runLeft : std::min(left, runLeft);
  right = firstRun ? runRight : std::max(right, runRight);
  top = firstRun ? runTop : std::min(top, runTop);
  bottom = firstRun ? runBottom : std::max(bottom, runBottom);
}

void LineRuns::append(const LineRuns& more) {
  for (const Run& run : more.alongRows_)
    add(true, run.minor, run.first, run.last, run.start);
  for (const Run& run : more.downColumns_)
    add(false, run.minor, run.first, run.last, run.start);
}

// Calls `write(start, stride, count)` for each traced run, or the part of it inside the clip box.
template <typename Write>
void Graphics::forEachClippedRun(const LineRuns& traced, Write write) {
  if (traced.pixels == 0) return;
  const std::ptrdiff_t width = frame_.width;
  // A shape wholly inside the clip box is written run after run with no test at all.
  if (traced.left >= clip_.left && traced.right <= clip_.right && traced.top >= clip_.top &&
      traced.bottom <= clip_.bottom) {
    touchFrameRows(traced.top, traced.bottom);
    pixelsWritten_ += traced.pixels;
    for (const LineRuns::Run& run : traced.alongRows_)
      write(run.start, 1, run.last - run.first + 1);
    for (const LineRuns::Run& run : traced.downColumns_)
      write(run.start, width, run.last - run.first + 1);
    return;
  }
  // Along a row the run's minor coordinate is its row; down a column, its column.
  for (const LineRuns::Run& run : traced.alongRows_) {
    if (run.minor < clip_.top || run.minor > clip_.bottom) continue;
    const long long from = std::max(run.first, clip_.left);
    const long long to = std::min(run.last, clip_.right);
    if (from > to) continue;
    ++frame_.rowEdits[static_cast<std::size_t>(run.minor)];
    write(run.minor * width + from, 1, to - from + 1);
    pixelsWritten_ += static_cast<std::uint64_t>(to - from + 1);
  }
  for (const LineRuns::Run& run : traced.downColumns_) {
    if (run.minor < clip_.left || run.minor > clip_.right) continue;
    const long long from = std::max(run.first, clip_.top);
    const long long to = std::min(run.last, clip_.bottom);
    if (from > to) continue;
    touchRows(from, to);
    write(from * width + run.minor, width, to - from + 1);
    pixelsWritten_ += static_cast<std::uint64_t>(to - from + 1);
  }
}

void Graphics::drawLineRuns(const LineRuns& traced) {
  const auto colour = static_cast<std::uint8_t>(colour_);
  std::uint8_t* const pixels = frame_.pixels.data();
  // Each run's pixels by the loop made for the write mode.
  const auto writeRuns = [&](auto xorMode) {
    forEachClippedRun(traced, [&](std::ptrdiff_t start, std::ptrdiff_t stride, long long count) {
      std::uint8_t* at = pixels + start;
      for (; count > 0; --count, at += stride)
        writePixel<decltype(xorMode)::value>(at, colour);
    });
  };
  if (writeMode_ == WriteMode::Xor) {
    writeRuns(std::true_type{});
  } else {
    writeRuns(std::false_type{});
  }
}

void Graphics::restoreLineRuns(const LineRuns& traced, const Framebuffer& saved) {
  if (saved.pixels.size() != frame_.pixels.size()) return;
  std::uint8_t* const pixels = frame_.pixels.data();
  const std::uint8_t* const from = saved.pixels.data();
  forEachClippedRun(traced, [&](std::ptrdiff_t start, std::ptrdiff_t stride, long long count) {
    for (long long i = 0; i < count; ++i, start += stride)
      pixels[start] = from[start];
  });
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
  if (!inside) {
    for (int row = 0; row < 8; ++row) {
      for (unsigned bits = rows[static_cast<std::size_t>(row)]; bits != 0; bits &= bits - 1)
        plotClipped(x + 7 - std::countr_zero(bits), y + row, colour, false);
    }
    return;
  }
  // A glyph row is eight pixels side by side: its lit ones are written at once, through a mask
  // with a byte for each pixel, leaving the others as they are. A row with none lit is written
  // back as it was, which costs less than a branch on it.
  touchFrameRows(y, y + 7);
  const std::uint64_t fill = kEveryByte * colour;
  std::uint8_t* line = frame_.pixels.data() + y * frame_.width + x;
  unsigned lit = 0;
  for (const std::uint8_t bits : rows) {
    const std::uint64_t mask = kRowMasks[bits];
    std::uint64_t eight;
    std::memcpy(&eight, line, sizeof eight);
    eight = (eight & ~mask) | (fill & mask);
    std::memcpy(line, &eight, sizeof eight);
    lit += kRowPixelCounts[bits];
    line += frame_.width;
  }
  pixelsWritten_ += lit;
}

}  // namespace norvane
