#include <gtest/gtest.h>

#include <random>

#include "platform/font8x8.h"
#include "platform/framebuffer.h"

namespace norvane {
namespace {

Graphics openScreen(int width = 640, int height = 480, int xAspect = 10000) {
  Graphics g;
  g.open(width, height, xAspect, 10000);
  return g;
}

// A screen full of different colours, so an XOR pair that misses a pixel shows.
void fillPattern(Graphics& g) {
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

TEST(XorLines, TwiceInEitherDirectionLeaveEveryPixel) {
  Graphics g = openScreen();
  fillPattern(g);
  const std::vector<std::uint8_t> before = g.frame().pixels;
  g.setWriteMode(WriteMode::Xor);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-300, 940);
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
    const int length = std::max(std::abs(end[0]), std::abs(end[1])) + 1;
    EXPECT_EQ(countPixels(g, 15), length) << end[0] << "," << end[1];
  }
}

TEST(Viewports, ClipAndMoveTheCurrentPosition) {
  Graphics g = openScreen();
  g.moveTo(50, 50);
  g.setViewPort(100, 100, 199, 149, true);
  EXPECT_EQ(g.currentX(), 0);
  EXPECT_EQ(g.currentY(), 0);
  g.lineTo(300, 0);  // relative to the viewport, clipped at its right edge
  EXPECT_EQ(g.currentX(), 300);
  g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
  EXPECT_EQ(g.getPixel(100, 100), 15);
  EXPECT_EQ(g.getPixel(199, 100), 15);
  EXPECT_EQ(g.getPixel(200, 100), 0);
  EXPECT_EQ(g.getPixel(99, 100), 0);
  EXPECT_EQ(countPixels(g, 15), 100);
}

TEST(Viewports, ClearFillsOnlyTheBox) {
  Graphics g = openScreen();
  fillPattern(g);
  g.setViewPort(10, 20, 30, 40, true);
  g.clearViewPort();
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
  EXPECT_EQ(g.currentX(), 16);
  EXPECT_EQ(g.getPixel(0, 0), before);
}

}  // namespace
}  // namespace norvane
