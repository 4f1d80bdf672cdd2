// The flight: start values, the flight screen, and the main loop until quit.
#pragma once

#include "sim/run.h"

namespace norvane {

// Start values, panel, title line and the first drawing of the instruments.
void startFlight(Run& run);
// One pass of the main loop, without the machine's pass mark.
void runPass(Run& run);
// The steps of a pass that follow its command step: the thrust, turn and wind displays, the
// model, and the instruments that show it.
void runPassAfterCommand(Run& run);
// startFlight, then passes until a quit request.
void runFlight(Run& run);

}  // namespace norvane
