// Numbers written as text, right-aligned in a field, the last digit rounded halves away from
// zero (0.25 with one decimal is "0.3").
#pragma once

#include <string>

namespace norvane {

// `width` is a minimum: longer numbers are not cut. NaN and infinities are written as words.
std::string formatReal(double value, int width, int decimals);

}  // namespace norvane
