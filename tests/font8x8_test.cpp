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

TEST(Font8x8, EveryPrintableExceptSpaceHasInk) {
  for (unsigned code = kFirstPrintable + 1; code <= kLastPrintable; ++code) {
    EXPECT_GT(litPixels(glyphRows(static_cast<unsigned char>(code))), 0) << picture(code);
  }
}

TEST(Font8x8, SpaceAndCodesWithoutGlyphsAreBlank) {
  for (unsigned code : {0u, 1u, 10u, 31u, 32u, 127u, 128u, 200u, 255u}) {
    EXPECT_EQ(litPixels(glyphRows(static_cast<unsigned char>(code))), 0) << picture(code);
  }
}

TEST(Font8x8, RightmostColumnIsLeftAsGapForEveryCode) {
  for (unsigned code = 0; code <= 255; ++code) {
    for (std::uint8_t row : glyphRows(static_cast<unsigned char>(code))) {
      EXPECT_EQ(row & 0x01, 0) << picture(code);
    }
  }
}

TEST(Font8x8, NoTwoPrintableCharactersShareAGlyph) {
  for (unsigned a = kFirstPrintable; a <= kLastPrintable; ++a) {
    for (unsigned b = a + 1; b <= kLastPrintable; ++b) {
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
