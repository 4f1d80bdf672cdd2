/*
 * Draws through Graphics and reads the result back, either pixel by pixel with getPixel or as the
 * whole frame. Some cases check pixels worked out by hand, while others compare the frame with a
 * saved copy or with a slow reference that plots one pixel at a time. Drawing coordinates are
 * relative to the viewport, so tests that think in screen coordinates subtract the box's left and
 * top before drawing, and those that read single pixels after using a box first set the viewport
 * back to the full screen. The random cases use fixed seeds, so a failing drawing comes up again
 * on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/font8x8.h"
#include "platform/framebuffer.h"

namespace norvane {
namespace {

// The aspect is xAspect over 10000, so the default gives circles equal radii both ways. Tests that
// set no colour rely on a newly opened screen drawing in 15 on a background of 0.
Graphics openScreen(int width = 640, int height = 480, int xAspect = 10000) {
  Graphics g;
  g.open(width, height, xAspect, 10000);
  return g;
}

// A screen full of different colours, so an XOR pair that misses a pixel shows.
void fillPattern(Graphics& g) {
  // One step right adds 7 and one step down adds 3, modulo 16, so neighbours in a row or column
  // always differ and a pixel written one place off is noticed.
  for (int y = 0; y <= g.getMaxY(); ++y) {
    for (int x = 0; x <= g.getMaxX(); ++x)
      g.putPixel(x, y, (x * 7 + y * 3) % 16);
  }
}

int countPixels(const Graphics& g, int colour) {
  int count = 0;
  for (std::uint8_t p : g.frame().pixels)
    count += p == colour;
  return count;
}

// The second line is drawn from the other end, so the picture only comes back if the choice of
// pixels does not depend on direction. Each round must restore the frame fully, which is why one
// saved copy serves all of them.
TEST(XorLines, TwiceInEitherDirectionLeaveEveryPixel) {
  Graphics g = openScreen();
  fillPattern(g);
  const std::vector<std::uint8_t> before = g.frame().pixels;
  g.setWriteMode(WriteMode::Xor);
  std::mt19937 random(7);
  // Reaches well beyond the 640 by 480 screen on every side, so many lines have one or both ends
  // outside it.
  std::uniform_int_distribution<int> coordinate(-300, 940);
  // Colour 0 is left out because XOR with 0 changes nothing and would pass whatever pixels were
  // chosen.
  std::uniform_int_distribution<int> colour(1, 15);
  for (int i = 0; i < 2000; ++i) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    g.setColor(colour(random));
    g.setLineStyle(i % 3 == 0 ? LineStyle::Centre : LineStyle::Solid);
    // Through a random viewport half the time, so lines cross every viewport edge.
    if (i % 2 == 0) {
      g.setViewPort(37, 21, 500, 300, true);
    } else {
      g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
    }
    g.line(x1, y1, x2, y2);
    g.line(x2, y2, x1, y1);
    // Stops at the first mismatch, since the leftover pixels would make every later round fail
    // too.
    ASSERT_EQ(g.frame().pixels, before) << "line " << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST(XorLines, AllOctantsDrawTheirEndPointsOnce) {
  const int ends[][2] = {{20, 3},  {20, -3},  {-20, 3}, {-20, -3}, {3, 20}, {-3, 20},
                         {3, -20}, {-3, -20}, {0, 9},   {9, 0},    {0, 0}};
  for (const auto& end : ends) {
    Graphics g = openScreen();
    g.setWriteMode(WriteMode::Xor);
    g.line(100, 100, 100 + end[0], 100 + end[1]);
    EXPECT_EQ(g.getPixel(100, 100), 15) << end[0] << "," << end[1];
    EXPECT_EQ(g.getPixel(100 + end[0], 100 + end[1]), 15) << end[0] << "," << end[1];
    // A line has one pixel per step along its longer axis, plus the first: an end of {20, 3} gives
    // 21 pixels and {0, 0} gives 1. Under XOR a pixel drawn twice returns to 0, so the count would
    // fall short.
    const int length = std::max(std::abs(end[0]), std::abs(end[1])) + 1;
    EXPECT_EQ(countPixels(g, 15), length) << end[0] << "," << end[1];
  }
}

TEST(Viewports, ClipAndMoveTheCurrentPosition) {
  Graphics g = openScreen();
  g.moveTo(50, 50);
  // Setting a viewport sends the current position from 50,50 to the box's own origin.
  g.setViewPort(100, 100, 199, 149, true);
  EXPECT_EQ(g.currentX(), 0);
  EXPECT_EQ(g.currentY(), 0);
  g.lineTo(300, 0);  // relative to the viewport, clipped at its right edge
  // Clipping limits the pixels and not the position, which goes on to the requested 300 although
  // the box is only 100 wide.
  EXPECT_EQ(g.currentX(), 300);
  g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
  EXPECT_EQ(g.getPixel(100, 100), 15);
  EXPECT_EQ(g.getPixel(199, 100), 15);
  EXPECT_EQ(g.getPixel(200, 100), 0);
  EXPECT_EQ(g.getPixel(99, 100), 0);
  // Columns 100 to 199 inclusive make 100 pixels, so nothing else on the screen was lit.
  EXPECT_EQ(countPixels(g, 15), 100);
}

TEST(Viewports, ClearFillsOnlyTheBox) {
  Graphics g = openScreen();
  fillPattern(g);
  g.setViewPort(10, 20, 30, 40, true);
  g.clearViewPort();
  // Both corners of the box are inclusive. The pixels just right of it and just below it hold 337
  // % 16 = 1 and 333 % 16 = 13, neither of which can be mistaken for the cleared 0.
  g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
  EXPECT_EQ(g.getPixel(10, 20), 0);
  EXPECT_EQ(g.getPixel(30, 40), 0);
  EXPECT_EQ(g.getPixel(31, 40), (31 * 7 + 40 * 3) % 16);
  EXPECT_EQ(g.getPixel(30, 41), (30 * 7 + 41 * 3) % 16);
}

TEST(Circles, VerticalRadiusFollowsTheAspectRatio) {
  struct Case {
    int xAspect;
    int radius;
    int verticalRadius;
  };
  // The vertical radius is the radius times the aspect, rounded to nearest: 90 * 0.775 and 93 *
  // 0.75 both give 69.75, hence 70. Truncating would give 69 and leave the expected top and bottom
  // pixels unlit.
  for (const Case c : {Case{10000, 96, 96}, Case{7750, 90, 70}, Case{7500, 93, 70}}) {
    Graphics g = openScreen(640, 350, c.xAspect);
    g.circle(300, 170, c.radius);
    EXPECT_EQ(g.getPixel(300 + c.radius, 170), 15) << c.xAspect;
    EXPECT_EQ(g.getPixel(300 - c.radius, 170), 15) << c.xAspect;
    EXPECT_EQ(g.getPixel(300, 170 - c.verticalRadius), 15) << c.xAspect;
    EXPECT_EQ(g.getPixel(300, 170 + c.verticalRadius), 15) << c.xAspect;
    EXPECT_EQ(g.getPixel(300, 170 - c.verticalRadius - 1), 0) << c.xAspect;
    EXPECT_EQ(g.getPixel(300 + c.radius + 1, 170), 0) << c.xAspect;
  }
}

// Circles ignore the XOR write mode: if they obeyed it, the second circle would erase the first
// and the pixel would read 0.
TEST(Circles, OverwriteInXorMode) {
  Graphics g = openScreen();
  g.setWriteMode(WriteMode::Xor);
  g.setColor(7);
  g.circle(50, 50, 3);
  g.circle(50, 50, 3);
  EXPECT_EQ(g.getPixel(53, 50), 7);
}

TEST(Text, IsClippedAtTheBoxEdge) {
  Graphics g = openScreen();
  g.setViewPort(0, 274, 80, 284, true);
  g.setColor(12);
  g.outText("WWWWWWWWWWWW");  // 96 pixels into an 81-pixel box
  g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
  for (int y = 0; y <= g.getMaxY(); ++y) {
    for (int x = 81; x <= g.getMaxX(); ++x)
      ASSERT_EQ(g.getPixel(x, y), 0) << x << "," << y;
  }
  // The eleventh W is cut after its first pixel column.
  const GlyphRows& w = glyphRows('W');
  // Ten glyphs fill columns 0 to 79, so column 80 shows only the leftmost column of the eleventh,
  // which is the top bit of each row byte.
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(g.getPixel(80, 274 + row), (w[row] & 0x80) ? 12 : 0) << row;
  }
}

TEST(Text, OutTextMovesTheCurrentPositionAndLeavesTheBackground) {
  Graphics g = openScreen();
  fillPattern(g);
  const int before = g.getPixel(0, 0);
  g.moveTo(0, 0);
  g.outText("  ");
  // Two cells of eight pixels each.
  EXPECT_EQ(g.currentX(), 16);
  EXPECT_EQ(g.getPixel(0, 0), before);
}

// ---- Drawing by runs against the rule the pixels follow ----

// Step i of a line from its first end lies at minor offset round(i * minor / major), halves up;
// the line steps from its left end (its top end when steep); only steps inside the box are
// drawn, and a centre line draws the steps whose bit of its pattern is set.
struct Box {
  // All four edges are inclusive and in screen coordinates.
  int left, top, right, bottom;
};

// The reference walks every step of the unclipped line and tests each against the box. The box
// must lie within the frame, because that test is also the only bound on the pixel index.
void drawByTheRule(std::vector<std::uint8_t>& pixels, int width, Box box, int x1, int y1, int x2,
                   int y2, std::uint8_t colour, bool xorMode, bool dashed) {
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // Putting the ends in order makes major zero or positive, so the loop counts upwards and both
  // directions give the same pixels.
  if (xMajor ? (x1 > x2 || (x1 == x2 && y1 > y2)) : (y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long major = xMajor ? x2 - x1 : y2 - y1;
  const long long minor = xMajor ? y2 - y1 : x2 - x1;
  for (long long i = 0; i <= major; ++i) {
    // Adding half the divisor before dividing rounds to nearest. With major 4 and minor 2, step 1
    // gives (4 + 4) / 8 = 1, so an offset of 0.5 becomes 1; the sign is applied afterwards, so
    // minor -2 gives -1. The floor of 1 on major keeps a single-point line from dividing by zero.
    const long long numerator = 2 * i * std::llabs(minor) + std::max(major, 1LL);
    const long long offset = numerator / (2 * std::max(major, 1LL)) * (minor < 0 ? -1 : 1);
    const long long x = xMajor ? x1 + i : x1 + offset;
    const long long y = xMajor ? y1 + offset : y1 + i;
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) continue;
    // Read from the lowest bit, the pattern is 8 steps on, 3 off, 3 on, 2 off. It is indexed by
    // the step from the line's own first end, so clipping must not shift the dashes.
    if (dashed && ((0b0011100011111111U >> (i % 16)) & 1U) == 0) continue;
    std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * width + x)];
    pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ colour) : colour;
  }
}

TEST(LineRuns, EveryLineIsThePixelsOfTheRuleInEveryBoxAndMode) {
  Graphics g = openScreen();
  fillPattern(g);
  std::vector<std::uint8_t> expected = g.frame().pixels;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-200, 840);
  std::uniform_int_distribution<int> shortLength(-12, 12);
  std::uniform_int_distribution<int> colour(1, 15);
  // Besides the full screen and an inner box, there is a column one pixel wide and a box of just
  // two pixels, where nearly all of a line is cut away.
  const Box boxes[] = {{0, 0, 639, 479}, {37, 21, 500, 300}, {100, 100, 100, 400}, {5, 9, 6, 9}};
  for (int i = 0; i < 4000; ++i) {
    const Box& box = boxes[i % 4];
    const int x1 = coordinate(random);
    const int y1 = coordinate(random);
    // Short lines as well as long ones: ticks and outlines are a few pixels long.
    const bool isShort = i % 2 == 0;
    const int x2 = isShort ? x1 + shortLength(random) : coordinate(random);
    const int y2 = isShort ? y1 + shortLength(random) : coordinate(random);
    const auto c = static_cast<std::uint8_t>(colour(random));
    const bool xorMode = i % 3 != 0;
    const bool dashed = i % 5 == 0;
    g.setViewPort(box.left, box.top, box.right, box.bottom, true);
    g.setColor(c);
    g.setWriteMode(xorMode ? WriteMode::Xor : WriteMode::Copy);
    g.setLineStyle(dashed ? LineStyle::Centre : LineStyle::Solid);
    g.line(x1 - box.left, y1 - box.top, x2 - box.left, y2 - box.top);
    // The expected frame is carried from line to line like the real one, so both must receive the
    // same drawings in the same order.
    drawByTheRule(expected, 640, box, x1, y1, x2, y2, c, xorMode, dashed);
    ASSERT_EQ(g.frame().pixels, expected)
        << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << " in box " << i % 4;
  }
}

// Traced once and drawn in any clip box, lines are the pixels Graphics::line draws there.
TEST(LineRuns, TracedLinesDrawWhatLineDraws) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-100, 740);
  std::uniform_int_distribution<int> shortLength(-15, 15);
  std::vector<LineSegment> lines;
  for (int i = 0; i < 300; ++i) {
    const int x = coordinate(random);
    const int y = coordinate(random);
    if (i % 3 == 0) {
      lines.push_back({x, y, coordinate(random), coordinate(random)});
    } else {
      lines.push_back({x, y, x + shortLength(random), y + shortLength(random)});
    }
  }
  const Box boxes[] = {
      {0, 0, 639, 479}, {37, 21, 500, 300}, {300, 0, 300, 479}, {0, 200, 639, 201}};
  for (const Box& box : boxes) {
    for (const WriteMode mode : {WriteMode::Xor, WriteMode::Copy}) {
      Graphics byLines = openScreen();
      fillPattern(byLines);
      Graphics byRuns = byLines;
      byRuns.setViewPort(0, 0, 639, 479, true);
      // Tracing happens with the viewport at the full screen, so the runs hold screen coordinates;
      // the box is set only afterwards and acts on them as a clip. Where lines cross under XOR the
      // pixel toggles once per line, so the trace has to keep both passes.
      const LineRuns traced = byRuns.traceLines(lines);
      for (Graphics* g : {&byLines, &byRuns}) {
        g->setViewPort(box.left, box.top, box.right, box.bottom, true);
        g->setColor(13);
        g->setWriteMode(mode);
      }
      for (const LineSegment& l : lines)
        byLines.line(l.x1 - box.left, l.y1 - box.top, l.x2 - box.left, l.y2 - box.top);
      byRuns.drawLineRuns(traced);
      ASSERT_EQ(byRuns.frame().pixels, byLines.frame().pixels)
          << "box " << box.left << "," << box.top << " to " << box.right << "," << box.bottom;
    }
  }
}

// Glyphs are written eight pixels at a time inside the clip box and pixel by pixel across its
// edge: both leave every unlit pixel as it was.
TEST(Text, GlyphsCutByTheBoxAtAnyOffsetKeepTheirPixels) {
  // Negative shifts cut the text at the left and top edges: at -8 all eight rows fall above the
  // box and nothing may change. At 8 the four cells end at column 79, still inside the right edge
  // at 80.
  for (int shift = -8; shift <= 8; ++shift) {
    Graphics g = openScreen();
    fillPattern(g);
    std::vector<std::uint8_t> expected = g.frame().pixels;
    const Box box{40, 40, 80, 60};
    g.setViewPort(box.left, box.top, box.right, box.bottom, true);
    g.setColor(9);
    const std::string text = "W3E#";
    g.outTextXY(shift, shift, text);
    for (std::size_t cell = 0; cell < text.size(); ++cell) {
      const GlyphRows& rows = glyphRows(static_cast<unsigned char>(text[cell]));
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          const int x = box.left + shift + 8 * static_cast<int>(cell) + column;
          const int y = box.top + shift + row;
          // The highest bit of a row byte is the leftmost column.
          const bool lit = (rows[static_cast<std::size_t>(row)] >> (7 - column)) & 1U;
          if (lit && x <= box.right && y <= box.bottom && x >= box.left && y >= box.top)
            expected[static_cast<std::size_t>(y * 640 + x)] = 9;
        }
      }
    }
    ASSERT_EQ(g.frame().pixels, expected) << "shifted by " << shift;
  }
}

// A viewer of the frame passes over the rows whose counts did not move, so every drawing, inside
// the clip box or across its edge, must move the count of each row it changed.
TEST(RowEdits, EveryRowADrawingChangesHasItsCountMoved) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(-100, 740);
  std::uniform_int_distribution<int> shortLength(-20, 20);
  std::uniform_int_distribution<int> colour(1, 15);
  const Box boxes[] = {{0, 0, 639, 479}, {37, 21, 500, 300}, {300, 0, 300, 479}};
  Graphics g = openScreen();
  fillPattern(g);
  // A copy of the untouched pattern, used as the source when a picture is put back.
  const Graphics saved = g;
  const auto point = [&] { return std::pair{coordinate(random), coordinate(random)}; };
  // Traced on the whole screen, then drawn in the current viewport.
  const Graphics whole = openScreen();
  // The second segment is steep and spans 91 rows, so each trace covers many rows even when the
  // random segment is short.
  const auto trace = [&](int x, int y) {
    LineRuns traced = whole.traceLines(std::vector<LineSegment>{
        {x, y, x + shortLength(random), y + shortLength(random)}, {x, y, x + 30, y + 90}});
    traced.append(whole.traceText(x, y, "N12"));
    return traced;
  };
  // Each drawing at a random place, in screen coordinates; the viewport is the clip box.
  const std::vector<std::pair<const char*, std::function<void(const Box&)>>> drawings = {
      {"a short line",
       [&](const Box& box) {
         const auto [x, y] = point();
         g.line(x - box.left, y - box.top, x + shortLength(random) - box.left,
                y + shortLength(random) - box.top);
       }},
      {"a long line",
       [&](const Box& box) {
         const auto [x1, y1] = point();
         const auto [x2, y2] = point();
         g.line(x1 - box.left, y1 - box.top, x2 - box.left, y2 - box.top);
       }},
      {"text",
       [&](const Box& box) {
         const auto [x, y] = point();
         // The full block lights every row of its cell.
         g.outTextXY(x - box.left, y - box.top, "W3\xDB_");
       }},
      {"traced lines and text",
       [&](const Box&) { g.drawLineRuns(trace(coordinate(random), coordinate(random))); }},
      {"a picture put back under traced lines",
       [&](const Box&) {
         // The screen is not reset between drawings, so earlier ones leave pixels here that differ
         // from the saved picture.
         g.restoreLineRuns(trace(coordinate(random), coordinate(random)), saved.frame());
       }},
      {"a circle",
       [&](const Box& box) {
         const auto [x, y] = point();
         g.circle(x - box.left, y - box.top, 25);
       }},
  };
  for (std::size_t i = 0; i < 3000; ++i) {
    // Every drawing in every box.
    const Box& box = boxes[i / drawings.size() % std::size(boxes)];
    const auto& [name, draw] = drawings[i % drawings.size()];
    g.setViewPort(box.left, box.top, box.right, box.bottom, true);
    g.setColor(colour(random));
    // Taking pairs out of four matters because the list has an even length: plain odd and even
    // would tie each drawing to one mode. The first drawing comes at i = 0, 6, 12, giving XOR,
    // copy, XOR.
    g.setWriteMode(i % 4 < 2 ? WriteMode::Xor : WriteMode::Copy);
    g.setLineStyle(i % 5 == 0 ? LineStyle::Centre : LineStyle::Solid);
    const Framebuffer before = g.frame();
    draw(box);
    for (int y = 0; y < before.height; ++y) {
      const auto row = static_cast<std::size_t>(y) * 640;
      const bool changed =
          !std::equal(before.pixels.begin() + row, before.pixels.begin() + row + 640,
                      g.frame().pixels.begin() + row);
      // Only one direction is required: a count may move for a row whose pixels ended up the same,
      // but a changed row must never keep its old count.
      if (!changed) continue;
      ASSERT_NE(g.frame().rowEdits[y], before.rowEdits[y])
          << name << " changed row " << y << " in box " << box.left << "," << box.top;
    }
  }
}

}  // namespace
}  // namespace norvane
