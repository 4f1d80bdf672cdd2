// The flight: start values, the flight screen, and the main loop until quit.
#pragma once

#include "core/run.h"

namespace norvane {

void runFlight(Run& run);

}  // namespace norvane
