#include "first_drawing.h"

#include "instruments/adf_indicator.h"
#include "instruments/heading_indicator.h"
#include "instruments/map_aircraft.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"

namespace norvane {

void drawInstrumentsFirst(Run& run) {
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
