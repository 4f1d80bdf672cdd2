// The program run of either edition: start, title screen, flight, and the closing text.
#pragma once

#include "programs/command_line.h"
#include "sim/run.h"

namespace norvane {

// Runs the program on `run` and gives its exit code. Throws MachineLimitReached when a
// headless run is cut off.
int runProgram(Run& run);

// The whole process: --help and --version answered from `commandLine`; otherwise settings from
// the environment, the machine they describe (a window from `makeWindow`, or headless), the
// demonstration's files (demo_files.h), the program. Gives the process exit code.
int runMain(const Edition& edition, const BackendMaker& makeWindow,
            const CommandLine& commandLine = {});

}  // namespace norvane
