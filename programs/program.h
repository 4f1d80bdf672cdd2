// The program run of either edition: start, title screen, flight, and the closing text.
#pragma once

#include "sim/run.h"

namespace norvane {

// Runs the program on `run` and gives its exit code. Throws MachineLimitReached when a
// headless run is cut off.
int runProgram(Run& run);

// The whole process: settings from the environment, the machine they describe (a window from
// `makeWindow`, or headless), the program. Gives the process exit code.
int runMain(const Edition& edition, const BackendMaker& makeWindow);

}  // namespace norvane
