// The heading as the pilot reads it under the lubber line.
#pragma once

#include <cmath>

namespace norvane {

// The state keeps the heading as a direction angle, 180 degrees from the compass: a state
// heading of 270 moves the aircraft to the right of the map, east, and the card reads 090.
// The result lies in [0, 360), north 0.
inline double pilotHeading(double stateHeading) {
  double wrapped = std::fmod(stateHeading + 180, 360);
  if (wrapped < 0) wrapped += 360;
  // A remainder just below zero rounds up to a whole turn, and fmod keeps the sign of an exact
  // turn below zero: both read as north, 0, never 360 or -0.
  return wrapped == 360 || wrapped == 0 ? 0.0 : wrapped;
}

}  // namespace norvane
