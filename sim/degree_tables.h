// Whole-degree cosine and sine tables, scaled by 1024, the aspect ratio already inside the
// sine, so moving shapes are placed without trigonometry.
#pragma once

#include <array>
#include <cstdint>

#include "platform/real48.h"

namespace norvane {

inline constexpr double kDegreesToRadians = 0.01745329251943;

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class DegreeTables {
 public:
  static constexpr int kLowest = -1080;
  static constexpr int kHighest = 1080;

  // Fills every degree in index order from -1080 up.
  void fill(double aspectRatio);

  // An angle outside -1080..1080 (possible only from values loaded from outside) is brought
  // into range by whole turns, which gives the same point.
  std::int32_t cosAt(std::int64_t degrees) const { return cos_[slot(degrees)]; }
  std::int32_t sinAt(std::int64_t degrees) const { return sin_[slot(degrees)]; }

  // The point at screen angle `degrees` and distance r * f from (cx, cy).
  ScreenPoint tablePoint(int cx, int cy, std::int64_t degrees, int r, double f = 1.0) const;

 private:
  static std::size_t slot(std::int64_t degrees) {
    if (degrees < kLowest || degrees > kHighest) degrees %= 360;
    return static_cast<std::size_t>(degrees - kLowest);
  }
  std::array<std::int32_t, kHighest - kLowest + 1> cos_{};
  std::array<std::int32_t, kHighest - kLowest + 1> sin_{};
};

// A real angle rounded to a whole degree, as the tables are indexed. Angles beyond three turns
// (possible only from values loaded from outside) are first brought back by whole turns, so that
// callers can add their offsets without overflow.
inline std::int64_t wholeDegrees(double angle) {
  const std::int64_t degrees = roundReal(angle);
  if (degrees < DegreeTables::kLowest || degrees > DegreeTables::kHighest) return degrees % 360;
  return degrees;
}

}  // namespace norvane
