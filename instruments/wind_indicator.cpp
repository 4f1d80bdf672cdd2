/*
 * Keeps the wind text and its arrow in step with the simulated wind. drawWindArrowFirst puts up
 * the first arrow and leaves its points in the run's wind memory. Later passes of
 * drawWindIndicator compare the wind with the values kept there, and on a difference rewrite the
 * text and move the arrow. Both share that memory, so the first arrow has to be placed before the
 * passes begin.
 */
#include "wind_indicator.h"

#include <string>

#include "display/message_line.h"
#include "instruments/adf_indicator.h"
#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/panel_layout.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kWindColour = kLightBlue;
constexpr double kArrowScale = 0.25;

// Three digits of direction, a slash, at least two digits of speed: "360/00", "045/99".
std::string windText(double direction, double speed) {
  // The rounded direction only chooses the zeros in front: 7 gets "00", 45 gets "0" and 360 gets
  // none.
  const std::int64_t rounded = roundReal(direction);
  std::string text;
  if (rounded >= 0 && rounded <= 9) text = "00";
  if (rounded >= 10 && rounded <= 99) text = "0";
  text += formatReal(direction, 0, 0);
  text += '/';
  std::string speedText = formatReal(speed * 1000, 0, 0);
  // A speed of 0.005 is written as 5 and padded here to "05".
  if (speedText.size() < 2) speedText.insert(0, "0");
  return text + speedText;
}

// The arrow points where the wind blows to on the north-up map.
ArrowPoints placeWindArrow(const Run& run) {
  return placeArrow(run, run.panel.windCentreX, run.panel.windCentreY,
                    wholeDegrees(run.state.wind.windDirection), kArrowScale);
}

}  // namespace

void drawWindIndicator(Run& run) {
  const WindState& wind = run.state.wind;
  WindMemory& shown = run.state.windIndicator;
  if (static_cast<double>(roundReal(wind.windDirection)) == shown.windDirShown &&
      wind.windSpeed == shown.windSpeedShown) {
    return;
  }
  shown.windDirShown = wind.windDirection;
  shown.windSpeedShown = wind.windSpeed;

  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  run.g.setColor(kWindColour);
  writeInBox(run,
             {p.windCentreX + layout.windTextLeft, p.windCentreY + layout.windTextTop,
              p.windCentreX + layout.windTextRight, run.g.getMaxY()},
             windText(wind.windDirection, wind.windSpeed));

  // The points now on the screen must be saved before placeWindArrow's result overwrites them,
  // because the old arrow is drawn a second time after the new one.
  shown.windArrowOld = shown.windArrow;
  shown.windArrow = placeWindArrow(run);
  drawArrow(run, p.windCentreX, p.windCentreY, shown.windArrow);
  drawArrow(run, p.windCentreX, p.windCentreY, shown.windArrowOld);
}

void drawWindArrowFirst(Run& run) {
  WindMemory& shown = run.state.windIndicator;
  shown.windArrow = placeWindArrow(run);
  shown.windArrowOld = shown.windArrow;
  run.g.setColor(kWindColour);
  drawArrow(run, run.panel.windCentreX, run.panel.windCentreY, shown.windArrow);
}

}  // namespace norvane
