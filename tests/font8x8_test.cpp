#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane {
namespace {

constexpr unsigned kFirstPrintable = 32;
constexpr unsigned kLastPrintable = 126;

int litPixels(const GlyphRows& glyph) {
  int count = 0;
  for (std::uint8_t row : glyph)
    count += std::popcount(row);
  return count;
}

int differingPixels(const GlyphRows& a, const GlyphRows& b) {
  int count = 0;
  for (std::size_t y = 0; y < a.size(); ++y) {
    count += std::popcount(static_cast<std::uint8_t>(a[y] ^ b[y]));
  }
  return count;
}

// Failure messages show the glyph as a picture, which is how a wrong one is recognised.
std::string picture(unsigned code) {
  std::string out = "glyph " + std::to_string(code) + ":\n";
  for (std::uint8_t row : glyphRows(static_cast<unsigned char>(code))) {
    for (int x = 7; x >= 0; --x)
      out += (row >> x) & 1 ? '#' : '.';
    out += '\n';
  }
  return out;
}

// Code 0, the space and the no-break space (255) show nothing; every other code of code page 437
// has a glyph of its own.
bool isBlankCode(unsigned code) {
  return code == 0 || code == 32 || code == 255;
}

TEST(Font8x8, EveryCodeButTheBlankOnesHasInk) {
  for (unsigned code = 0; code <= 255; ++code) {
    EXPECT_EQ(litPixels(glyphRows(static_cast<unsigned char>(code))) == 0, isBlankCode(code))
        << picture(code);
  }
}

// The shades, box lines and blocks (176 to 223) join their neighbours; nothing else may.
TEST(Font8x8, RightmostColumnIsLeftAsGapForEveryCodeButThoseThatJoin) {
  for (unsigned code = 0; code <= 255; ++code) {
    if (code >= 176 && code <= 223) continue;
    for (std::uint8_t row : glyphRows(static_cast<unsigned char>(code))) {
      EXPECT_EQ(row & 0x01, 0) << picture(code);
    }
  }
}

// Each arm of a box character: 0 none, 1 a single line, 2 a double line.
struct BoxArms {
  unsigned code;
  int up, down, left, right;
};

// The pixels where a line leaves the cell, counted across it: a single line is two pixels thick
// in the middle (3 and 4), a double one two lines at 2 and 5; bit 7 is pixel 0.
std::uint8_t edgePixels(int line) {
  return line == 0 ? 0x00 : line == 1 ? 0x18 : 0x24;
}

std::uint8_t column(const GlyphRows& glyph, int x) {
  std::uint8_t bits = 0;
  for (std::size_t y = 0; y < 8; ++y)
    bits |= static_cast<std::uint8_t>(((glyph[y] >> (7 - x)) & 1U) << (7 - y));
  return bits;
}

// So that a box drawn of them is closed: every line meets the next cell's line exactly.
TEST(Font8x8, BoxLinesLeaveTheirCellWhereTheNeighboursLinesComeIn) {
  const BoxArms boxes[] = {
      {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
      {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
      {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
      {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
      {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
      {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
      {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
      {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
  };
  for (const BoxArms& box : boxes) {
    const GlyphRows& glyph = glyphRows(static_cast<unsigned char>(box.code));
    EXPECT_EQ(glyph[0], edgePixels(box.up)) << picture(box.code);
    EXPECT_EQ(glyph[7], edgePixels(box.down)) << picture(box.code);
    EXPECT_EQ(column(glyph, 0), edgePixels(box.left)) << picture(box.code);
    EXPECT_EQ(column(glyph, 7), edgePixels(box.right)) << picture(box.code);
  }
}

TEST(Font8x8, NoTwoCharactersShareAGlyph) {
  for (unsigned a = 0; a <= 255; ++a) {
    for (unsigned b = a + 1; b <= 255; ++b) {
      if (isBlankCode(a) && isBlankCode(b)) continue;
      EXPECT_NE(glyphRows(static_cast<unsigned char>(a)), glyphRows(static_cast<unsigned char>(b)))
          << picture(a) << picture(b);
    }
  }
}

// Merely different is not enough for characters a pilot must tell apart at a glance (frequencies,
// idents, headings); a single stray pixel would not survive a glance at 1:1.
TEST(Font8x8, EasilyConfusedCharactersDifferByMoreThanAStrayPixel) {
  const std::vector<std::pair<char, char>> pairs = {
      {'O', '0'}, {'o', '0'}, {'D', '0'}, {'Q', 'O'}, {'l', '1'}, {'l', 'I'}, {'I', '1'},
      {'l', '|'}, {'I', '|'}, {'1', '|'}, {'i', 'l'}, {'S', '5'}, {'B', '8'}, {'Z', '2'},
      {'G', '6'}, {'U', 'V'}, {'u', 'v'}, {'n', 'h'}, {'.', ','}, {':', ';'}, {'\'', '`'},
  };
  constexpr int kMinimumDifference = 2;
  for (const auto& [a, b] : pairs) {
    const auto ca = static_cast<unsigned char>(a);
    const auto cb = static_cast<unsigned char>(b);
    EXPECT_GE(differingPixels(glyphRows(ca), glyphRows(cb)), kMinimumDifference)
        << picture(ca) << picture(cb);
  }
}

// Text is laid out on an 8-pixel grid; a glyph drawn a row too high or low would sit visibly off
// the line next to its neighbours.
TEST(Font8x8, CapitalsAndDigitsFillRowsZeroToSixAndLeaveRowSevenEmpty) {
  std::string tall = "0123456789";
  for (char c = 'A'; c <= 'Z'; ++c)
    tall += c;
  for (char c : tall) {
    const GlyphRows& glyph = glyphRows(static_cast<unsigned char>(c));
    EXPECT_NE(glyph[0], 0) << picture(static_cast<unsigned char>(c));
    EXPECT_NE(glyph[6], 0) << picture(static_cast<unsigned char>(c));
    EXPECT_EQ(glyph[7], 0) << picture(static_cast<unsigned char>(c));
  }
}

TEST(Font8x8, OnlyDescendersReachTheBottomRow) {
  constexpr std::string_view kDescenders = "gjpqy_,";
  for (unsigned code = kFirstPrintable; code <= kLastPrintable; ++code) {
    const bool descends = glyphRows(static_cast<unsigned char>(code))[7] != 0;
    const bool mayDescend = kDescenders.find(static_cast<char>(code)) != std::string_view::npos;
    EXPECT_EQ(descends, mayDescend) << picture(code);
  }
}

// Lower-case letters without ascenders must leave the top rows clear, or they read as capitals.
TEST(Font8x8, ShortLowerCaseLettersStayBelowCapHeight) {
  for (char c : std::string_view("acegmnopqrsuvwxyz")) {
    const GlyphRows& glyph = glyphRows(static_cast<unsigned char>(c));
    EXPECT_EQ(glyph[0] | glyph[1], 0) << picture(static_cast<unsigned char>(c));
  }
}

}  // namespace
}  // namespace norvane
