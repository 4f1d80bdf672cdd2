/*
 * Sets up a flight once, then repeats one pass until a command sets quitRequested. A pass takes
 * its command first, draws thrust and turn as the command left them, and moves the model on. Only
 * then does it draw the needles, the map aircraft and the readouts, so these show the new position
 * and not that of the pass before.
 */
#include "main_loop.h"

#include <string>

#include "core/controls.h"
#include "core/flight_model.h"
#include "core/start_values.h"
#include "display/panel.h"
#include "instruments/adf_indicator.h"
#include "instruments/dme_readout.h"
#include "instruments/first_drawing.h"
#include "instruments/thrust_turn.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"
#include "recording/map_aircraft.h"

namespace norvane {

namespace {

void writeTitleLine(Run& run) {
  run.g.setColor(2);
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
  const Edition& edition = run.edition;
  drawSpeedBar(run);
  drawTurnMarker(run);
  if (edition.hasWind) drawWindIndicator(run);
  updateFlight(run);
  updateRelativeBearing(run);
  updateNav(run);
  drawAdfNeedle(run);
  drawVorIndicator(run);
  drawMapAircraft(run);
  drawDmeReadout(run);
  drawObsReadout(run);
  if (edition.hasOmniLine) syncOmniLine(run);
}

void startFlight(Run& run) {
  setStartValues(run);
  drawPanel(run);
  // The title and the first instruments must follow drawPanel, which clears the screen.
  writeTitleLine(run);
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
