#include "ndb_selection.h"

#include "display/panel.h"
#include "instruments/vor_indicator.h"
#include "sim/state.h"

namespace norvane {

void selectNextNdb(Run& run) {
  RadioState& radio = run.state.radio;
  const bool omniOn = run.state.switches.omniOn;
  // The omni line leaves the old station before the selection changes and joins the new one.
  if (omniOn) drawOmniLine(run, radio.obs);
  radio.selectedNdb = radio.selectedNdb == 3 ? 1 : radio.selectedNdb + 1;
  drawStations(run);
  if (radio.selectedNdb == 3) {
    // The Mystery NDB has no ring and moves each time it is selected.
    radio.ndbX[3] = run.random.next(2000) - 500;
    radio.ndbY[3] = run.random.next(800) - 200;
    writeNdbLabel(run, "Mystery");
  } else {
    writeNdbLabel(run, radio.selectedNdb == 1 ? "1" : "2");
  }
  if (omniOn) drawOmniLine(run, radio.obs);
}

}  // namespace norvane
