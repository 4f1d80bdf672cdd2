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

// A scripted key or screenshot timed after the end would otherwise go missing without a word.
void reportUnreachedEvents(Machine& machine) {
  if (const auto line = machine.unreachedEvents()) std::cerr << *line << "\n";
}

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

int runMain(const Edition& edition, const BackendMaker& makeWindow) {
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
    Run run(*machine, edition);
    const int code = runProgram(run);
    reportUnreachedEvents(*machine);
    return code;
  } catch (const DisplayUnavailable& error) {
    std::cerr << "norvane: no display to open a window on (" << error.reason
              << "); set NORVANE_VIDEO=headless to run without one\n";
    return 1;
  } catch (const MachineLimitReached& limit) {
    machine->closeGraph();
    std::cerr << "norvane: the run was cut off at NORVANE_LIMIT=" << limit.limitMs
              << " ms of machine time\n";
    reportUnreachedEvents(*machine);
    return 3;
  }
}

}  // namespace norvane
