// The program run of either edition: start, title screen, flight, and the closing text.
#pragma once

#include <functional>
#include <string_view>

#include "sim/run.h"

namespace norvane {

// Runs the program on `run` and gives its exit code. Throws MachineLimitReached when a
// headless run is cut off.
int runProgram(Run& run);

// The process around a program: the settings from the environment, the machine they describe
// (a window from `makeWindow`, or headless), and `body` on it. A bad setting is exit code 2, a
// window with no display 1, a headless run cut off at its limit 3; the messages begin with
// `programName`.
int runOnMachine(std::string_view programName, const BackendMaker& makeWindow,
                 const std::function<int(Machine&)>& body);

// The whole process: settings from the environment, the machine they describe (a window from
// `makeWindow`, or headless), the program. Gives the process exit code.
int runMain(const Edition& edition, const BackendMaker& makeWindow);

}  // namespace norvane
