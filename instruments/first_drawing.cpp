#include "first_drawing.h"

#include "core/flight_model.h"
#include "instruments/adf_indicator.h"
#include "instruments/heading_indicator.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"
#include "recording/map_aircraft.h"

namespace norvane {

void drawInstrumentsFirst(Run& run) {
  // One run of the model gives the needles their angles; with the start values nothing moves.
  updateFlight(run);
  updateRelativeBearing(run);
  updateNav(run);
  // Heading and card heading agree here: the labels are written, the ticks stay, the lubber
  // line is drawn.
  drawDiLabels(run);
  drawDiTicks(run);
  drawAdfNeedleFirst(run);
  drawVorNeedleFirst(run);
  if (run.edition.hasWind) drawWindArrowFirst(run);
  drawMapAircraftFirst(run);
}

}  // namespace norvane
