// Replaying a recorded flight on the instruments.
#pragma once

#include "sim/run.h"

namespace norvane {

void viewFlight(Run& run);
void flipTrackPixels(Run& run);

}  // namespace norvane
