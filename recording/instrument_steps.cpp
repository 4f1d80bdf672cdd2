#include "instrument_steps.h"

#include <array>

#include "instruments/adf_indicator.h"
#include "instruments/dme_readout.h"
#include "instruments/thrust_turn.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"
#include "recording/map_aircraft_step.h"

namespace norvane {

namespace {

struct InstrumentStep {
  void (*draw)(Run& run);
  bool beforeModel;
  // A recorded sample holds its value, so the viewer moves it; the turn rate is not recorded,
  // and the course line follows the switch, which a replay leaves alone.
  bool replayed;
  // The edition constant without which the edition has no such instrument; nullptr: every one.
  bool Edition::*feature;
};

constexpr std::array kInstrumentSteps{
    InstrumentStep{drawSpeedBar, true, true, nullptr},
    InstrumentStep{drawTurnMarker, true, false, nullptr},
    InstrumentStep{drawWindIndicator, true, true, &Edition::hasWind},
    InstrumentStep{drawAdfNeedle, false, true, nullptr},
    InstrumentStep{drawVorIndicator, false, true, nullptr},
    InstrumentStep{stepMapAircraft, false, true, nullptr},
    InstrumentStep{drawDmeReadout, false, true, nullptr},
    InstrumentStep{drawObsReadout, false, true, nullptr},
    InstrumentStep{syncOmniLine, false, false, &Edition::hasOmniLine},
};

bool editionHas(const Edition& edition, const InstrumentStep& step) {
  return step.feature == nullptr || edition.*step.feature;
}

void drawSteps(Run& run, bool beforeModel) {
  for (const InstrumentStep& step : kInstrumentSteps)
    if (step.beforeModel == beforeModel && editionHas(run.edition, step)) step.draw(run);
}

}  // namespace

void drawInstrumentsBeforeModel(Run& run) {
  drawSteps(run, true);
}

void drawInstrumentsAfterModel(Run& run) {
  drawSteps(run, false);
}

void redrawReplayedInstruments(Run& run) {
  for (const InstrumentStep& step : kInstrumentSteps)
    if (step.replayed && editionHas(run.edition, step)) step.draw(run);
}

}  // namespace norvane
