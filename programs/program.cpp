#include "program.h"

#include <cstdlib>
#include <iostream>

#include "display/graphics_setup.h"
#include "display/title_screen.h"
#include "programs/exit_text.h"
#include "programs/main_loop.h"

namespace norvane {

namespace {

constexpr const char* kScriptName = "DEMO.NRV";

}  // namespace

int runProgram(Run& run) {
  if (run.edition.hasScript) run.demoScript = run.machine.files().openRead(kScriptName, 1);
  initGraphics(run);
  if (!run.display.graphicsOk) {
    writeUnsupportedAdapter(run);
    return 0;
  }
  try {
    showTitleScreen(run);
    if (!run.state.switches.quitRequested) runFlight(run);
  } catch (const WindowClosed&) {
    // Closing the window ends the program at once, the proper way.
  }
  run.machine.closeGraph();
  run.machine.text().clear();
  writeClosingText(run);
  return 0;
}

int runOnMachine(std::string_view programName, const BackendMaker& makeWindow,
                 const std::function<int(Machine&)>& body) {
  Settings settings;
  try {
    settings = parseSettings([](const char* name) { return std::getenv(name); });
  } catch (const SettingsError& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  std::unique_ptr<Machine> machine;
  try {
    machine = makeMachine(settings, makeWindow);
    return body(*machine);
  } catch (const DisplayUnavailable& error) {
    std::cerr << programName << ": no display to open a window on (" << error.reason
              << "); set NORVANE_VIDEO=headless to run without one\n";
    return 1;
  } catch (const MachineLimitReached& limit) {
    machine->closeGraph();
    std::cerr << programName << ": the run was cut off at NORVANE_LIMIT=" << limit.limitMs
              << " ms of machine time\n";
    return 3;
  }
}

int runMain(const Edition& edition, const BackendMaker& makeWindow) {
  return runOnMachine("norvane", makeWindow, [&](Machine& machine) {
    Run run(machine, edition);
    return runProgram(run);
  });
}

}  // namespace norvane
