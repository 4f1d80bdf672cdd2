/*
 * Carries an edition from process start to exit code. runMain answers information requests, reads
 * the settings and finds the script, then runOnMachine builds the machine and hands it to
 * runProgram. A missing display or a reached time limit becomes a message and an exit code in
 * runOnMachine, while a closed window is caught inside runProgram and still leads to the closing
 * text.
 */
#include "program.h"

#include <cstdlib>
#include <iostream>

#include "display/graphics_setup.h"
#include "display/title_screen.h"
#include "platform/installed_files.h"
#include "programs/demo_files.h"
#include "programs/exit_text.h"
#include "programs/main_loop.h"
#include "sim/state.h"

namespace norvane {

namespace {

// A scripted key or screenshot timed after the end would otherwise go missing without a word.
void reportUnreachedEvents(Machine& machine) {
  if (const auto line = machine.unreachedEvents()) std::cerr << *line << "\n";
}

}  // namespace

int runProgram(Run& run) {
  // A record size of 1 lets the script be read byte by byte.
  if (run.edition.hasScript) run.demoScript = run.machine.files().openRead(run.demoScriptName, 1);
  initGraphics(run);
  // An unsupported adapter still gives exit code 0, but without the closing text.
  if (!run.display.graphicsOk) {
    writeUnsupportedAdapter(run);
    return 0;
  }
  try {
    run.machine.showKeyScreen(kTitleKeyScreen);
    showTitleScreen(run);
    // Quitting on the title screen has to skip runFlight altogether, because its loop tests the
    // quit request after a pass and so would fly at least one.
    if (!run.state.switches.quitRequested) {
      run.machine.showKeyScreen(kEditionFlightKeyScreen);
      runFlight(run);
    }
  } catch (const WindowClosed&) {
    // Closing the window ends the program at once, the proper way.
  }
  run.machine.closeGraph();
  run.machine.text().clear();
  writeClosingText(run);
  return 0;
}

std::optional<Settings> settingsFromEnvironment() {
  try {
    return parseSettings([](const char* name) { return std::getenv(name); });
  } catch (const SettingsError& error) {
    std::cerr << error.what() << "\n";
    return std::nullopt;
  }
}

int runOnMachine(std::string_view programName, const Settings& settings,
                 const BackendMaker& makeWindow, const std::filesystem::path& filesFolder,
                 const std::function<int(Machine&)>& body) {
  // Declared outside the try block so that the handler for the time limit can still close the
  // graphics and report on the machine.
  std::unique_ptr<Machine> machine;
  try {
    machine = makeMachine(settings, makeWindow, filesFolder);
    const int code = body(*machine);
    reportUnreachedEvents(*machine);
    return code;
  } catch (const DisplayUnavailable& error) {
    std::cerr << programName << ": no display to open a window on (" << error.reason
              << "); set NORVANE_VIDEO=headless to run without one\n";
    return 1;
  } catch (const MachineLimitReached& limit) {
    machine->closeGraph();
    std::cerr << programName << ": the run was cut off at NORVANE_LIMIT=" << limit.limitMs
              << " ms of machine time\n";
    // The exception jumped over the same call after body, so it is repeated here.
    reportUnreachedEvents(*machine);
    return 3;
  }
}

int runMain(const Edition& edition, const BackendMaker& makeWindow,
            const CommandLine& commandLine) {
  if (const std::optional<int> answered = answerInfoRequest(commandLine, std::cout)) {
    return *answered;
  }
  const std::optional<Settings> settings = settingsFromEnvironment();
  if (!settings) return 2;
  DemoFiles files;
  if (edition.hasScript) {
    files =
        findDemoFiles(runningProgramFolder(), [](const char* name) { return std::getenv(name); });
    const std::string inUse = describeDemoFiles(files);
    if (!inUse.empty()) std::cerr << inUse << "\n";
  }
  // Capturing by reference is sound because runOnMachine calls the body before it returns. Without
  // a script, marksFolder is still empty and the files stay in the current folder.
  return runOnMachine("norvane", *settings, makeWindow, files.marksFolder, [&](Machine& machine) {
    Run run(machine, edition);
    run.demoScriptName = files.script;
    return runProgram(run);
  });
}

}  // namespace norvane
