// One step of the kinematic model: radial and distance, motion and turn, then the needles' angles.
#pragma once

#include "sim/run.h"

namespace norvane {

void updateFlight(Run& run);
void updateRelativeBearing(Run& run);
void updateNav(Run& run);
// The model's step of a pass: the flight, then the relative bearing, then the navigation.
void runFlightModel(Run& run);

}  // namespace norvane
