// One step of the kinematic model: radial and distance, motion and turn, then the needles' angles.
#pragma once

#include "core/run.h"

namespace norvane {

void updateFlight(Run& run);
void updateRelativeBearing(Run& run);
void updateNav(Run& run);

}  // namespace norvane
