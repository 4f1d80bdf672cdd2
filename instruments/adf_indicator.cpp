/*
 * Places a four-point arrow from shape table rows and keeps the ADF needle on the screen with it.
 * The first drawing puts one needle up, and later passes replace it when the whole-degree bearing
 * changes. Both needle functions leave the write mode alone and count on XOR being set, since old
 * points are erased by drawing them again.
 */
#include "adf_indicator.h"

#include "display/panel.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/shape_table.h"
#include "sim/state.h"

namespace norvane {

ArrowPoints placeArrow(const Run& run, int cx, int cy, std::int64_t angle, double scale) {
  ArrowPoints arrow{};
  for (std::size_t i = 1; i <= 4; ++i) {
    // Point 1 takes row kArrowFirstRow and the next three follow it; entry 0 stays zero and
    // drawArrow does not use it.
    const ShapeRow& shape = kShapeTable[kArrowFirstRow - 1 + i];
    const ScreenPoint p =
        run.tables.tablePoint(cx, cy, angle + shape.angle + 90, shape.radius, scale);
    arrow[i] = {p.x, p.y};
  }
  return arrow;
}

void drawArrow(Run& run, int cx, int cy, const ArrowPoints& arrow) {
  Graphics& g = run.g;
  g.line(cx, cy, arrow[1].x, arrow[1].y);
  g.line(cx, cy, arrow[2].x, arrow[2].y);
  g.line(arrow[1].x, arrow[1].y, arrow[3].x, arrow[3].y);
  g.line(arrow[1].x, arrow[1].y, arrow[4].x, arrow[4].y);
}

void drawAdfNeedle(Run& run) {
  AdfMemory& adf = run.state.adf;
  const std::int64_t bearing = wholeDegrees(run.state.radio.relativeBearing);
  if (bearing == adf.adfDrawnBearing) return;
  adf.adfDrawnBearing = wrapToInt16(bearing);

  const PanelAnchors& p = run.panel;
  // Save the points on the screen before placing new ones: redrawing exactly these is what removes
  // the old needle.
  adf.adfNeedleOld = adf.adfNeedle;
  adf.adfNeedle = placeArrow(run, p.adfCentreX, p.adfCentreY, bearing, 1);
  run.g.setColor(kNeedleColour);
  drawArrow(run, p.adfCentreX, p.adfCentreY, adf.adfNeedle);
  drawArrow(run, p.adfCentreX, p.adfCentreY, adf.adfNeedleOld);
}

void drawAdfNeedleFirst(Run& run) {
  AdfMemory& adf = run.state.adf;
  const PanelAnchors& p = run.panel;
  adf.adfNeedle =
      placeArrow(run, p.adfCentreX, p.adfCentreY, wholeDegrees(run.state.radio.relativeBearing), 1);
  adf.adfNeedleOld = adf.adfNeedle;
  run.g.setColor(kNeedleColour);
  drawArrow(run, p.adfCentreX, p.adfCentreY, adf.adfNeedle);
}

}  // namespace norvane
