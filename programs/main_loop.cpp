#include "main_loop.h"

#include <string>

#include "commands/controls.h"
#include "display/panel.h"
#include "flight/flight_model.h"
#include "instruments/first_drawing.h"
#include "platform/palette.h"
#include "recording/instrument_steps.h"
#include "sim/start_values.h"
#include "sim/state.h"

namespace norvane {

namespace {

void writeTitleLine(Run& run) {
  run.g.setColor(kGreen);
  std::string line(run.edition.title);
  line += ' ';
  line += adapterFragment(run.display.adapterKind);
  run.g.outTextXY(0, run.display.titleLineY, line);
}

}  // namespace

void runPass(Run& run) {
  handleControls(run);
  runPassAfterCommand(run);
}

void runPassAfterCommand(Run& run) {
  drawInstrumentsBeforeModel(run);
  runFlightModel(run);
  drawInstrumentsAfterModel(run);
}

void startFlight(Run& run) {
  setStartValues(run);
  drawPanel(run);
  writeTitleLine(run);
  // One run of the model gives the needles their angles; with the start values nothing moves.
  runFlightModel(run);
  drawInstrumentsFirst(run);
}

void runFlight(Run& run) {
  startFlight(run);
  // The pass that sets the quit request is always completed.
  do {
    runPass(run);
    run.machine.endPass();
  } while (!run.state.switches.quitRequested);
}

}  // namespace norvane
