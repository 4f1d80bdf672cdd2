// The drawing surface: a framebuffer of colour numbers and the drawing operations the program
// uses on it (viewports with clipping, lines in copy or XOR mode, circles, pixels, 8x8 text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "palette.h"

namespace norvane {

enum class WriteMode { Copy = 0, Xor = 1 };
enum class LineStyle { Solid = 0, Centre = 2 };

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // colour numbers 0..15, row by row
  // For each row, a count that every drawing that may change the row moves on, so that a
  // viewer of the frame can pass over the rows nobody drew in. Empty: no count is kept.
  std::vector<std::uint32_t> rowEdits;

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct LineSegment {
  int x1, y1, x2, y2;
};

// Solid lines traced once into the runs of pixels they cover (a piece of a row where a line is
// flat, of a column where it is steep), so that a shape drawn again and again costs only its
// writes: the same pixels as drawing each line with Graphics::line.
class LineRuns {
 public:
  // Adds the runs of `more`.
  void append(const LineRuns& more);

 private:
  friend class Graphics;
  struct Run {
    std::int32_t minor;  // the row of a run along a row, else its column
    std::int32_t first, last;
    std::int32_t start;  // offset of its first pixel in the frame
  };
  // Kept apart by direction, so that each is written by a loop of one stride; in XOR and in one
  // colour the order of the runs makes no difference.
  std::vector<Run> alongRows_, downColumns_;
  // The box round every run, empty while there are none.
  int left = 0, top = 0, right = -1, bottom = -1;
  std::uint64_t pixels = 0;  // in all the runs

  // A run inside the frame, `start` its first pixel's offset.
  void add(bool alongRow, std::int32_t minor, std::int32_t first, std::int32_t last,
           std::int32_t start);
};

class Graphics {
 public:
  // Opens a surface of the given size; the aspect numbers are those GetAspectRatio reports.
  void open(int width, int height, int xAspect, int yAspect);
  bool isOpen() const { return !frame_.pixels.empty(); }

  // Clears the screen and puts viewport, colour, write mode and line style back to defaults.
  void setGraphMode();

  int getMaxX() const { return frame_.width - 1; }
  int getMaxY() const { return frame_.height - 1; }
  void getAspectRatio(int& xAspect, int& yAspect) const;

  void setViewPort(int x1, int y1, int x2, int y2, bool clip);
  void clearViewPort();

  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void line(int x1, int y1, int x2, int y2);
  void circle(int x, int y, int radius);
  // The lines as the current viewport places them, traced for drawLineRuns; only what lies on
  // the screen is kept.
  LineRuns traceLines(std::span<const LineSegment> lines) const;
  // Text as the current viewport places it, traced like lines: the lit pixels of each glyph row
  // as runs, the same pixels outTextXY writes.
  LineRuns traceText(int x, int y, std::string_view text) const;
  // Draws traced lines in the current colour and write mode, clipped to the current viewport.
  void drawLineRuns(const LineRuns& traced);
  // Puts back the pixels under traced lines as `saved` (a frame of this size) holds them,
  // clipped to the current viewport: a shape drawn over a picture taken away again.
  void restoreLineRuns(const LineRuns& traced, const Framebuffer& saved);
  void putPixel(int x, int y, int colour);
  int getPixel(int x, int y) const;

  void setColor(int colour) { colour_ = colour & 15; }
  int getColor() const { return colour_; }
  void setWriteMode(WriteMode mode) { writeMode_ = mode; }
  WriteMode writeMode() const { return writeMode_; }
  void setLineStyle(LineStyle style) { lineStyle_ = style; }
  LineStyle lineStyle() const { return lineStyle_; }

  void outText(std::string_view text);
  void outTextXY(int x, int y, std::string_view text);
  static int textWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }
  static int textHeight(std::string_view) { return 8; }

  int currentX() const { return cpX_; }
  int currentY() const { return cpY_; }

  const Framebuffer& frame() const { return frame_; }

  // Pixels the drawing has written since the surface was opened, whether or not a write changed
  // one: what the benchmarks weigh against the pixels that did change.
  std::uint64_t pixelsWritten() const { return pixelsWritten_; }

 private:
  struct Box {
    int left, top, right, bottom;
  };

  // Rows top..bottom of the screen may change, clipped to the frame.
  void touchRows(long long top, long long bottom);
  // The same for rows known to lie in the frame, top <= bottom. Inline (defined where the
  // drawing is) so that a glyph's eight rows become a fixed few adds.
  inline void touchFrameRows(long long top, long long bottom);
  void plotClipped(long long x, long long y, std::uint8_t colour, bool xorMode);
  void rasterLine(long long x1, long long y1, long long x2, long long y2);
  template <typename Write>
  void forEachClippedRun(const LineRuns& traced, Write write);
  void drawGlyph(long long x, long long y, unsigned char code);

  Framebuffer frame_;
  int xAspect_ = 10000;
  int yAspect_ = 10000;
  Box view_{0, 0, 0, 0};  // screen coordinates of the viewport
  Box clip_{0, 0, 0, 0};  // screen coordinates drawing is clipped to
  int cpX_ = 0;           // current position, relative to the viewport
  int cpY_ = 0;
  int colour_ = kWhite;
  WriteMode writeMode_ = WriteMode::Copy;
  LineStyle lineStyle_ = LineStyle::Solid;
  std::uint64_t pixelsWritten_ = 0;
};

}  // namespace norvane
