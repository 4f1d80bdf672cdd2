// Replaying a recorded flight on the instruments.
#pragma once

#include "core/run.h"

namespace norvane {

void viewFlight(Run& run);
void flipTrackPixels(Run& run);

}  // namespace norvane
