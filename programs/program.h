// The program run of every program: the process around it (settings, machine, exit codes) and,
// for the editions, start, title screen, flight, and the closing text.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "programs/command_line.h"
#include "sim/run.h"

namespace norvane {

// The editions' two screens by the names their key tables give them: each tells the display
// its name as it begins (Machine::showKeyScreen).
inline constexpr std::string_view kTitleKeyScreen = "Title";
inline constexpr std::string_view kEditionFlightKeyScreen = "Flying";

// Runs the program on `run` and gives its exit code. Throws MachineLimitReached when a
// headless run is cut off.
int runProgram(Run& run);

// The machine settings from the environment; a bad one is explained in one line on stderr and
// gives nothing (the process then ends with exit code 2).
std::optional<Settings> settingsFromEnvironment();

// The process around a program: the machine `settings` describe (a window from `makeWindow`,
// or headless), its files in `filesFolder` (empty: the current folder), and `body` on it. A
// window with no display is exit code 1, a headless run cut off at its limit 3; the messages
// begin with `programName`.
int runOnMachine(std::string_view programName, const Settings& settings,
                 const BackendMaker& makeWindow, const std::filesystem::path& filesFolder,
                 const std::function<int(Machine&)>& body);

// The whole process of an edition: --help and --version answered from `commandLine`; otherwise
// settings from the environment, the machine they describe, the demonstration's files
// (demo_files.h), the program. Gives the process exit code.
int runMain(const Edition& edition, const BackendMaker& makeWindow,
            const CommandLine& commandLine = {});

}  // namespace norvane
