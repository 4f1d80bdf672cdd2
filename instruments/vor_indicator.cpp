#include "vor_indicator.h"

#include <cmath>

#include "display/message_line.h"
#include "display/panel.h"
#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/degree_tables.h"
#include "sim/panel_layout.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kTextColour = kCyan;
constexpr int kWarningColour = kLightRed;
constexpr int kOmniLineColour = kLightGrey;
constexpr double kOmniHalfLength = 600;

// The needle hangs from a hinge near the top of the dial.
Point needleHinge(const Run& run) {
  const PanelAnchors& p = run.panel;
  return {p.vorCentreX,
          p.vorCentreY - static_cast<int>(roundReal(p.dialRadius * 0.8 * run.display.aspectRatio))};
}

// The free end runs on a circle around the dial centre, at screen angle Round(cdiAngle) + 270.
Point needleEnd(const Run& run, double cdiAngle) {
  const PanelAnchors& p = run.panel;
  const double radians = (static_cast<double>(roundReal(cdiAngle)) + 270) * kDegreesToRadians;
  const double reach = p.dialRadius / 1.1;
  return {p.vorCentreX + static_cast<int>(roundReal(reach * std::cos(radians))),
          p.vorCentreY +
              static_cast<int>(roundReal(reach * std::sin(radians) * run.display.aspectRatio))};
}

void drawNeedleTo(Run& run, const Point& end) {
  const Point hinge = needleHinge(run);
  run.g.setColor(kNeedleColour);
  run.g.line(hinge.x, hinge.y, end.x, end.y);
}

// The windows lie under the needle's sweep: it is taken off while a window is cleared.
void toggleNeedle(Run& run) {
  drawNeedleTo(run, run.state.vor.vorNeedleEnd);
}

void writeFlag(Run& run, NavFlag flag) {
  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  const int left = p.vorCentreX + layout.vorWindowLeft;
  const int top = p.vorCentreY + layout.vorFlagTop;
  const int right = p.vorCentreX + layout.vorWindowRight;
  run.g.setColor(kTextColour);
  clearBox(run, {left, top, right, top + 10});
  switch (flag) {
    case NavFlag::From:
      run.g.outTextXY(left, top, "FROM");
      break;
    case NavFlag::To:
      run.g.outTextXY(left, top, " TO ");
      break;
    case NavFlag::Nav:
      run.g.setColor(kWarningColour);
      run.g.outTextXY(p.vorCentreX + layout.vorNavLeft, top, "NAV");
      break;
    default:
      break;
  }
}

void writeObs(Run& run, double obs) {
  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  const int left = p.vorCentreX + layout.vorWindowLeft;
  const int top = p.vorCentreY + layout.vorObsTop;
  const int right = p.vorCentreX + layout.vorWindowRight;
  const TextBox window{left, top, right, top + 20};
  clearBox(run, window);
  run.g.setColor(kTextColour);
  // A course from outside (a marks file) may be wider than the window: it is cut there, so that
  // the next clear takes all of it away.
  writeCutToBox(run, window, left, top, formatReal(obs, 3, 0));
  run.g.outTextXY(left, top + 10, "OBS");
}

void drawOmniHalf(Run& run, const ScreenPoint& station, double course, double turn) {
  const double radians = (course + turn) * kDegreesToRadians;
  const auto dx = static_cast<int>(roundReal(std::cos(radians) * kOmniHalfLength));
  const auto dy =
      static_cast<int>(roundReal(std::sin(radians) * kOmniHalfLength * run.display.aspectRatio));
  run.g.line(station.x, station.y, station.x + dx, station.y + dy);
}

}  // namespace

void drawVorIndicator(Run& run) {
  VorMemory& vor = run.state.vor;
  const RadioState& radio = run.state.radio;
  const auto angle = static_cast<double>(roundReal(radio.cdiAngle));
  if (angle != vor.cdiShown) {
    vor.cdiShown = angle;
    vor.vorNeedleEndOld = vor.vorNeedleEnd;
    vor.vorNeedleEnd = needleEnd(run, radio.cdiAngle);
    drawNeedleTo(run, vor.vorNeedleEnd);
    drawNeedleTo(run, vor.vorNeedleEndOld);
  }
  if (radio.navFlag == vor.navFlagShown) return;
  vor.navFlagShown = radio.navFlag;
  toggleNeedle(run);
  writeFlag(run, radio.navFlag);
  toggleNeedle(run);
}

void drawObsReadout(Run& run) {
  VorMemory& vor = run.state.vor;
  const double obs = run.state.radio.obs;
  if (obs == vor.obsShown) return;
  // The line on the map is moved to the new course. In the pass of an O it has not been switched
  // yet: on when it is being switched off, off when it is being switched on.
  const SwitchState& switches = run.state.switches;
  if (run.edition.hasOmniLine && switches.omniOn == switches.omniLineSynced) {
    drawOmniLine(run, obs);
    drawOmniLine(run, vor.obsShown);
  }
  vor.obsShown = obs;
  toggleNeedle(run);
  writeObs(run, obs);
  toggleNeedle(run);
}

void syncOmniLine(Run& run) {
  SwitchState& switches = run.state.switches;
  if (switches.omniLineSynced) return;
  switches.omniLineSynced = true;
  drawOmniLine(run, run.state.radio.obs);
}

void drawOmniLine(Run& run, double course) {
  Graphics& g = run.g;
  setMapViewPort(g, run.display);
  g.setColor(kOmniLineColour);
  g.setLineStyle(LineStyle::Centre);
  const ScreenPoint station = stationOnMap(run, run.state.radio.selectedNdb);
  const auto c = static_cast<double>(roundReal(course));
  // The half at c + 270 runs from the station along the radial c, the other half continues it.
  drawOmniHalf(run, station, c, 90);
  drawOmniHalf(run, station, c, 270);
  g.setLineStyle(LineStyle::Solid);
  setScreenViewPort(g);
}

void drawVorNeedleFirst(Run& run) {
  VorMemory& vor = run.state.vor;
  vor.vorNeedleEnd = needleEnd(run, run.state.radio.cdiAngle);
  vor.vorNeedleEndOld = vor.vorNeedleEnd;
  drawNeedleTo(run, vor.vorNeedleEnd);
}

}  // namespace norvane
