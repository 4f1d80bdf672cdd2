/*
 * Pins down the conversion between double and the six-byte Real48, the rounding to whole and
 * 16-bit numbers, the formatting of numbers as text and the random number sequence. The tests
 * compare results with fixed values, except for one that decodes random byte patterns and encodes
 * them again. They share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/number_text.h"
#include "platform/random_generator.h"
#include "platform/real48.h"

namespace norvane {
namespace {

struct CodecCase {
  double value;
  Real48 bytes;
};

// The first byte is the exponent, with 0x81 standing for 1; the last byte holds the sign in its
// top bit and the highest mantissa bits below it. 90 is 64 * 1.40625, so the exponent is 0x81 + 6
// = 0x87 and the last byte is 0.40625 * 128 = 52 = 0x34.
TEST(Real48, KnownValues) {
  const CodecCase cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},         {1, {0x81, 0, 0, 0, 0, 0}},
      {2, {0x82, 0, 0, 0, 0, 0}},      {-2, {0x82, 0, 0, 0, 0, 0x80}},
      {90, {0x87, 0, 0, 0, 0, 0x34}},  {270, {0x89, 0, 0, 0, 0, 0x07}},
      {360, {0x89, 0, 0, 0, 0, 0x34}}, {50, {0x86, 0, 0, 0, 0, 0x48}},
  };
  for (const CodecCase& c : cases) {
    EXPECT_EQ(encodeReal48(c.value), c.bytes) << c.value;
    EXPECT_EQ(decodeReal48(c.bytes), c.value) << c.value;
  }
}

TEST(Real48, ZeroExponentMeansZeroWhateverTheRest) {
  EXPECT_EQ(decodeReal48({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);
}

TEST(Real48, EveryBytePatternRoundTrips) {
  // The fixed seed makes a failing pattern come up again in the next run.
  std::mt19937 random(48);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 100000; ++i) {
    Real48 bytes{};
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(byte(random));
    // Patterns with a zero exponent all decode to 0, which encodes as six zero bytes, so they
    // cannot round-trip.
    if (bytes[0] == 0) continue;
    const double value = decodeReal48(bytes);
    ASSERT_TRUE(std::isfinite(value));
    ASSERT_EQ(encodeReal48(value), bytes);
  }
}

TEST(Real48, EncodingRoundsTheMantissaToNearest) {
  // A quarter of the last mantissa step rounds down, three quarters round up.
  EXPECT_EQ(encodeReal48(1 + std::ldexp(1.0, -41)), encodeReal48(1));
  EXPECT_EQ(encodeReal48(1 + 3 * std::ldexp(1.0, -41)), (Real48{0x81, 1, 0, 0, 0, 0}));
  // Just under 2 rounds up into the next exponent.
  EXPECT_EQ(encodeReal48(std::nextafter(2.0, 0.0)), encodeReal48(2));
}

TEST(Real48, OutOfRangeSaturatesAndNeverWraps) {
  const double largest = largestReal48();
  EXPECT_GT(largest, 1.7e38);
  EXPECT_EQ(encodeReal48(1e300), encodeReal48(largest));
  EXPECT_EQ(decodeReal48(encodeReal48(-1e300)), -largest);
  EXPECT_EQ(decodeReal48(encodeReal48(std::numeric_limits<double>::infinity())), largest);
  // A value too small for the format becomes zero, not the smallest Real48, and NaN gives the same
  // zero bytes.
  EXPECT_EQ(encodeReal48(1e-300), (Real48{}));
  EXPECT_EQ(encodeReal48(std::nan("")), (Real48{}));
}

TEST(Rounding, HalvesAwayFromZeroAndDefinedForAnything) {
  EXPECT_EQ(roundReal(2.5), 3);
  EXPECT_EQ(roundReal(-2.5), -3);
  EXPECT_EQ(roundReal(-0.4), 0);
  EXPECT_EQ(truncReal(-2.9), -2);
  EXPECT_EQ(roundReal(std::nan("")), 0);
  EXPECT_EQ(roundReal(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(truncReal(-1e300), std::numeric_limits<std::int64_t>::min());
}

// Rounding comes first, then the low 16 bits are taken as a signed number: 65541.4 becomes 65541,
// and 65541 - 65536 is 5. Doubles near 2^70 lie 2^18 apart, so adding 16 there leaves 2^70 itself,
// whose low 16 bits are 0.
TEST(Rounding, SixteenBitValuesWrap) {
  EXPECT_EQ(roundToInt16(32767), 32767);
  EXPECT_EQ(roundToInt16(32768), -32768);
  EXPECT_EQ(roundToInt16(65536 + 5.4), 5);
  EXPECT_EQ(roundToInt16(-32769), 32767);
  // 2^70 + 2^4: the low 16 bits of a huge whole number survive.
  EXPECT_EQ(roundToInt16(std::ldexp(1.0, 70) + 16), 0);
  EXPECT_EQ(roundToInt16(std::ldexp(1.0, 20) + 3), 3);
  EXPECT_EQ(roundToInt16(std::numeric_limits<double>::infinity()), 0);
}

TEST(NumberText, FieldsAndRounding) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // The width is a minimum: short numbers are padded on the left and 123.5 runs over its 3 places.
  // A negative value that rounds to zero loses its minus sign.
  const Case cases[] = {
      {4, 3, 0, "  4"},
      {90, 3, 0, " 90"},
      {360, 3, 0, "360"},
      {0.25, 3, 1, "0.3"},
      {0, 3, 1, "0.0"},
      {12.34, 3, 1, "12.3"},
      {123.45, 3, 1, "123.5"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {-0.04, 0, 1, "0.0"},
      {1e20, 0, 0, "100000000000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatReal(c.value, c.width, c.decimals), c.text);
}

TEST(RandomGenerator, KnownSequence) {
  // A new generator starts from a fixed state and each draw moves it on, so these calls must keep
  // their order. The first draw is 0, which gives -500 here.
  RandomGenerator random;
  EXPECT_EQ(random.next(1000) - 500, -500);
  EXPECT_EQ(random.next(400) - 200, -144);
  // The Mystery NDB's first and second moves after the start.
  EXPECT_EQ(random.next(2000) - 500, -71);
  EXPECT_EQ(random.next(800) - 200, 276);
  EXPECT_EQ(random.next(2000) - 500, 1386);
  EXPECT_EQ(random.next(800) - 200, -183);
}

}  // namespace
}  // namespace norvane
