#include "degree_tables.h"

#include <cmath>

#include "platform/real48.h"

namespace norvane {

void DegreeTables::fill(double aspectRatio) {
  for (int d = kLowest; d <= kHighest; ++d) {
    const double radians = d * kDegreesToRadians;
    cos_[slot(d)] = static_cast<std::int32_t>(roundReal(std::cos(radians) * 1024));
    sin_[slot(d)] = static_cast<std::int32_t>(roundReal(std::sin(radians) * 1024 * aspectRatio));
  }
}

ScreenPoint DegreeTables::tablePoint(int cx, int cy, std::int64_t degrees, int r, double f) const {
  // The table entry times r is an exact integer product; the rest is real arithmetic.
  const double x = static_cast<double>(std::int64_t{cosAt(degrees)} * r) * f / 1024;
  const double y = static_cast<double>(std::int64_t{sinAt(degrees)} * r) * f / 1024;
  return {cx + static_cast<int>(roundReal(x)), cy + static_cast<int>(roundReal(y))};
}

}  // namespace norvane
