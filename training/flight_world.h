// The trainer's world: one aircraft over the grading's north-up plane in nautical miles, moved
// once a pass, 100 passes to a flight second, and in an exercise with altitude its altitude in
// feet (no terrain). The world knows nothing of the screen, so a flight is the same on every
// adapter.
#pragma once

#include "grading/geometry.h"

namespace norvane::training {

using grading::Position;
using grading::Wind;

inline constexpr int kPassesPerSecond = 100;
inline constexpr double kSecondsPerPass = 1.0 / kPassesPerSecond;
inline constexpr double kStandardRate = 3.0;  // degrees a second

struct Aircraft {
  Position position;
  double heading = 360;  // degrees true
  double turnRate = 0;   // degrees a second, positive to the right
  double airspeed = 90;  // knots through the air
  // Set directly by the pilot (no aircraft performance); both stay 0 without altitude.
  double altitude = 0;       // feet
  double verticalSpeed = 0;  // feet a minute, positive climbing
  friend bool operator==(const Aircraft&, const Aircraft&) = default;
};

// One pass: the aircraft moves along its heading through the moving air and climbs or descends
// at its vertical speed, then turns.
void stepAircraft(Aircraft& aircraft, const Wind& wind);

}  // namespace norvane::training
