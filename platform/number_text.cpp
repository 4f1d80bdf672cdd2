/*
 * Formats a number with fixed decimals, right-aligned in a minimum width; longer text is not cut.
 * The value is scaled to a whole number, rounded with halves away from zero, and the point is put
 * back into its digits.
 */
#include "number_text.h"

#include <cmath>
#include <cstdio>

namespace norvane {

namespace {

std::string padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string formatReal(double value, int width, int decimals) {
  if (std::isnan(value)) return padded("NAN", width);
  if (std::isinf(value)) return padded(value < 0 ? "-INF" : "INF", width);
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::round(std::fabs(value) * scale);
  if (scaled >= 1e17) {
    // Beyond exact integers: the C library's digits are as good as any.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return padded(buffer, width);
  }
  auto whole = static_cast<long long>(scaled);
  std::string digits = std::to_string(whole);
  if (decimals > 0) {
    // Leaves a digit before the point: 0.05 with 2 decimals is "5", then "005", then "0.05".
    if (static_cast<int>(digits.size()) <= decimals) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  // A negative value that rounds to zero loses its sign: -0.001 with 2 decimals gives "0.00".
  if (value < 0 && whole != 0) digits.insert(0, "-");
  return padded(digits, width);
}

}  // namespace norvane
