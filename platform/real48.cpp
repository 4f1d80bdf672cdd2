/*
 * Converts between doubles and the 6-byte real, and rounds doubles to integers. Encoding splits a
 * number into exponent and mantissa, settles rounding and range, and leaves the byte layout to
 * pack; decoding reverses that layout. The integer helpers either saturate at 64 bits or wrap to
 * 16.
 */
#include "real48.h"

#include <cmath>
#include <limits>

namespace norvane {

namespace {

constexpr int kBias = 129;
constexpr double kMantissaScale = 549755813888.0;  // 2^39
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 39) - 1;

Real48 pack(int exponent, std::uint64_t mantissa, bool negative) {
  Real48 bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i)
    bytes[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  // The 39-bit mantissa leaves the top bit of byte 5 free for the sign.
  bytes[5] = static_cast<std::uint8_t>((bytes[5] & 0x7F) | (negative ? 0x80 : 0x00));
  return bytes;
}

// Doubles at or beyond 2^63 in size cannot become a 64-bit integer.
constexpr double kIntegerLimit = 9223372036854775808.0;

std::int64_t saturate(double whole) {
  if (std::isnan(whole)) return 0;
  // 2^63 itself is already too large, while -2^63 still fits, hence >= here and < below.
  if (whole >= kIntegerLimit) return std::numeric_limits<std::int64_t>::max();
  if (whole < -kIntegerLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(whole);
}

}  // namespace

Real48 encodeReal48(double value) {
  if (std::isnan(value) || value == 0.0) return Real48{};
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return pack(255, kMantissaMask, negative);
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
  // frexp gives a fraction from 0.5, the format wants 1.x, so the exponent drops by one. For -2.5:
  // 0.625 * 2^2 gives exponent 130 and mantissa 0.25 * 2^39, stored as 82 00 00 00 00 A0.
  int exponent = binaryExponent - 1 + kBias;
  auto mantissa = static_cast<std::uint64_t>(std::llround((2.0 * fraction - 1.0) * kMantissaScale));
  // Must come before the range checks, since the carry can lift exponent 255 to 256.
  if (mantissa > kMantissaMask) {  // rounded up to the next power of two
    mantissa = 0;
    ++exponent;
  }
  if (exponent > 255) return pack(255, kMantissaMask, negative);
  if (exponent < 1) return Real48{};
  return pack(exponent, mantissa, negative);
}

double decodeReal48(const Real48& bytes) {
  // Byte 0 alone decides zero; the other five are not looked at.
  if (bytes[0] == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 5; ++i)
    mantissa |= std::uint64_t{bytes[1 + i]} << (8 * i);
  mantissa &= kMantissaMask;
  const double magnitude =
      std::ldexp(1.0 + static_cast<double>(mantissa) / kMantissaScale, bytes[0] - kBias);
  return (bytes[5] & 0x80) != 0 ? -magnitude : magnitude;
}

double largestReal48() {
  return decodeReal48(pack(255, kMantissaMask, false));
}

std::int64_t roundReal(double value) {
  return saturate(std::round(value));  // std::round takes halves away from zero
}

std::int64_t truncReal(double value) {
  return saturate(std::trunc(value));
}

std::int16_t roundToInt16(double value) {
  if (std::isnan(value) || std::isinf(value)) return 0;
  // The remainder is exact for every double, so even huge values keep their true low bits.
  const double low = std::fmod(std::round(value), 65536.0);
  // fmod keeps the sign and leaves a size below 65536, so the cast can't overflow. 100000 leaves
  // 34464, which wraps to -31072.
  return wrapToInt16(static_cast<std::int64_t>(low));
}

std::int16_t wrapToInt16(std::int64_t value) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF);
  return static_cast<std::int16_t>(bits);
}

}  // namespace norvane
