// The 6-byte real of the marks file, and the rounding helpers every readout and stored value
// uses. Each has a defined result for any double, NaN and infinities included.
#pragma once

#include <array>
#include <cstdint>

namespace norvane {

// Byte 0 the exponent biased by 129 (0 means zero), then a 39-bit mantissa with an implicit
// leading 1, least significant byte first, the sign in the top bit of byte 5.
using Real48 = std::array<std::uint8_t, 6>;

// Rounds the mantissa to nearest; magnitudes beyond the format's range become its largest
// value with the right sign, those below its smallest become 0; NaN becomes 0.
Real48 encodeReal48(double value);
double decodeReal48(const Real48& bytes);

// The largest magnitude a 6-byte real holds, about 1.7e38.
double largestReal48();

// Nearest integer, halves away from zero; saturates at the 64-bit range, NaN gives 0.
std::int64_t roundReal(double value);
// Towards zero; saturates the same way.
std::int64_t truncReal(double value);
// The low 16 bits of Round(value), as a signed 16-bit number: values kept in 16 bits wrap.
std::int16_t roundToInt16(double value);
// The low 16 bits of a whole number.
std::int16_t wrapToInt16(std::int64_t value);

}  // namespace norvane
