#include "trainer_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "display/message_line.h"
#include "display/panel.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/shape_table.h"
#include "training/pilot_controls.h"
#include "training/trainer_layout.h"

namespace norvane::training {

namespace {

constexpr int kFaceColour = kWhite;
constexpr int kReadoutColour = kCyan;
constexpr int kWarningColour = kLightRed;
constexpr int kDiSymbolColour = kLightRed;
constexpr int kAdfSymbolColour = kLightBlue;
constexpr int kTurnScaleColour = kLightRed;
constexpr int kTextColour = kLightGrey;
constexpr int kGlideslopeColour = kYellow;
constexpr int kHundredsHandColour = kNeedleColour;
constexpr int kFailureMarkColour = kRed;
// The vertical speed is read to the nearest 10 ft/min.
constexpr int kVerticalSpeedShownStep = 10;
constexpr int kFeetPerThousand = 1000;
// The turn scale: pixels for one degree a second of turn.
constexpr double kTurnPixelsPerRate = 20;

// The heading card's labels lie inside its ticks, at this share of the dial's radius.
constexpr double kHeadingLabelFactor = 0.78;

constexpr const char* kCardLabels[] = {"N", "3",  "6",  "E", "12", "15",
                                       "S", "21", "24", "W", "30", "33"};

// A row of the 8x8 font, from its top pixel row to its last.
constexpr int kTextBottom = 7;

TrainerPanelLayout layoutOf(const Run& run) {
  return trainerPanelLayout(run.display.adapterKind);
}

TextBox dialBox(const Run& run, int cx, int cy) {
  const TrainerPanelPlaces l = trainerPanelPlaces(run);
  return {cx - l.rimRadius - 1, cy - l.rimHeight - 1, cx + l.rimRadius + 1,
          std::min(cy + l.rimHeight + 1, run.g.getMaxY())};
}

// Two-thirds of the screen's width between the dials holds the text readouts.
TextBox readoutBox(const Run& run, int centreX, int rowY) {
  const TrainerPanelPlaces l = trainerPanelPlaces(run);
  return {centreX - l.rimRadius, rowY, centreX + l.rimRadius, rowY + kTextBottom};
}

// A card's ticks, long every ten degrees and short between, its 0 at screen angle `turn`.
std::vector<LineSegment> tickLines(const Run& run, int cx, int cy, int turn) {
  const PanelAnchors& p = run.panel;
  std::vector<LineSegment> ticks;
  for (int a = 0; a < 360; a += 5) {
    const int inner = a % 10 == 0 ? p.longTickRadius : p.shortTickRadius;
    const ScreenPoint from = run.tables.tablePoint(cx, cy, a + turn, inner);
    const ScreenPoint to = run.tables.tablePoint(cx, cy, a + turn, p.dialRadius);
    ticks.push_back({from.x, from.y, to.x, to.y});
  }
  return ticks;
}

void drawTicks(Run& run, int cx, int cy, int turn) {
  run.g.setColor(kFaceColour);
  for (const LineSegment& tick : tickLines(run, cx, cy, turn))
    run.g.line(tick.x1, tick.y1, tick.x2, tick.y2);
}

void drawRim(Run& run, int cx, int cy) {
  run.g.setColor(kFaceColour);
  run.g.circle(cx, cy, trainerPanelPlaces(run).rimRadius);
}

// The ADF's card of numbers, its 0 at screen angle `turn`: an RMI's card turns, a fixed one
// does not.
void drawCard(Run& run, int cx, int cy, int turn, double factor) {
  drawTicks(run, cx, cy, turn);
  for (int i = 0; i < 12; ++i) {
    const std::string label = std::to_string(i * 3);
    const ScreenPoint d = run.tables.tablePoint(0, 0, i * 30 + turn, run.panel.dialRadius, factor);
    run.g.outTextXY(cx + d.x - Graphics::textWidth(label) / 2, cy + d.y - 3, label);
  }
}

void drawAircraft(Run& run, int cx, int cy, double factor, int colour) {
  const auto symbol = placeAircraftSymbol(run, cx, cy, factor);
  run.g.setColor(colour);
  joinPoints(run.g, symbol, 0, symbol.size() - 1);
}

// The small texts inside a dial below its centre, closer to it on the flatter screens.
int lowerTextY(const Run& run, int cy, int row) {
  const TrainerPanelLayout layout = layoutOf(run);
  return cy + layout.lowerTextTop + layout.lowerTextStep * row;
}

// The heading readout's window at the top of the card, under the lubber line's foot: it
// covers the card's label there, which reads the same heading.
TextBox readoutWindow(const Run& run, int cx, int cy) {
  const TrainerPanelLayout layout = layoutOf(run);
  const int top = cy -
                  static_cast<int>(roundReal(run.panel.longTickRadius * run.display.aspectRatio)) +
                  layout.readoutBelowTicks;
  return {cx + layout.readoutLeft, top, cx + layout.readoutRight, top + layout.readoutHeight};
}

std::string dmeText(int tenths) {
  if (tenths < 0) return "--.-";
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
  return text;
}

// A red cross over a stopped card: the instrument reads nothing the pilot may trust.
void drawFailureMark(Run& run, int cx, int cy) {
  const int reach = run.panel.shortTickRadius;
  run.g.setColor(kFailureMarkColour);
  for (const int angle : {45, 135}) {
    const ScreenPoint from = run.tables.tablePoint(cx, cy, angle, reach);
    const ScreenPoint to = run.tables.tablePoint(cx, cy, angle + 180, reach);
    run.g.line(from.x, from.y, to.x, to.y);
    run.g.line(from.x + 1, from.y, to.x + 1, to.y);
  }
}

// The heading card's ticks and labels with its 0 at screen angle `turn`, traced for drawing.
LineRuns traceCard(const Run& run, int cx, int cy, int turn, double factor) {
  LineRuns card = run.g.traceLines(tickLines(run, cx, cy, turn));
  for (int i = 0; i < 12; ++i) {
    const std::string_view label = kCardLabels[i];
    const ScreenPoint d = run.tables.tablePoint(0, 0, i * 30 + turn, run.panel.dialRadius, factor);
    card.append(run.g.traceText(cx + d.x - Graphics::textWidth(label) / 2, cy + d.y - 3, label));
  }
  return card;
}

// The whole dial when `whole`; otherwise only the card and the DME figures change, so what they
// drew is taken off down to the face, and they and everything drawn over them are drawn again.
void drawHeadingDial(Run& run, const PanelReadings& r, HeadingDialMemory& dial, bool whole) {
  const PanelAnchors& p = run.panel;
  const int cx = p.diCentreX;
  const int cy = p.diCentreY;
  if (whole) {
    clearBox(run, dialBox(run, cx, cy));
    drawRim(run, cx, cy);
    dial.face = run.g.frame();
  } else {
    run.g.restoreLineRuns(dial.card, dial.face);
    run.g.restoreLineRuns(dial.dme, dial.face);
  }
  run.g.setColor(kFaceColour);
  dial.card = traceCard(run, cx, cy, kUpright - r.heading, kHeadingLabelFactor);
  run.g.drawLineRuns(dial.card);
  // The lubber line at the top of the card.
  const int top = cy - trainerPanelPlaces(run).rimHeight;
  run.g.setColor(kDiSymbolColour);
  run.g.line(cx, top, cx,
             cy - static_cast<int>(roundReal(p.longTickRadius * run.display.aspectRatio)));
  drawAircraft(run, cx, cy, 1.2, kDiSymbolColour);
  if (r.headingFailed) drawFailureMark(run, cx, cy);
  run.g.setColor(kReadoutColour);
  const TrainerPanelLayout layout = layoutOf(run);
  dial.dme =
      run.g.traceText(cx + layout.dmeNumberLeft, lowerTextY(run, cy, 0), dmeText(r.dmeTenths));
  run.g.drawLineRuns(dial.dme);
  run.g.outTextXY(cx + layout.dialLabelLeft, lowerTextY(run, cy, 1), "DME");
  if (r.headingReadout) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", r.heading == 0 ? 360 : r.heading);
    const TextBox window = readoutWindow(run, cx, cy);
    clearBox(run, window);
    run.g.setColor(kReadoutColour);
    run.g.outTextXY(window.left + 1, window.top + 1, digits);
  }
}

// The glideslope's needle across the VOR dial, up when the path lies above; its flag "GS" on
// the left of the face where it is not received.
void drawGlideslope(Run& run, const PanelReadings& r) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const TrainerPanelLayout layout = layoutOf(run);
  const int cx = p.vorCentreX;
  const int cy = p.vorCentreY;
  const int flagY = cy + layout.vorFlagTop;
  const int flagLeft = cx - layout.vorFlagRight;
  if (!r.glideslopeReceived) {
    g.setColor(kWarningColour);
    writeInBox(run,
               {flagLeft, flagY, flagLeft + layout.vorFlagRight - layout.vorWindowLeft,
                flagY + kTextBottom},
               "GS");
    return;
  }
  const int reach = p.shortTickRadius - 2;
  const int y = cy - r.glideslopeNeedle;
  g.setColor(kGlideslopeColour);
  for (int dy : {0, 1})
    g.line(cx - reach, y + dy, cx + reach, y + dy);
}

// The altimeter in the ADF's place: the hundreds hand over a face of ten, the thousands in the
// window above the centre, the altitude and the vertical speed as numbers below it.
void drawAltimeter(Run& run, const PanelReadings& r) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const TrainerPanelLayout layout = layoutOf(run);
  const int cx = p.adfCentreX;
  const int cy = p.adfCentreY;
  clearBox(run, dialBox(run, cx, cy));
  drawRim(run, cx, cy);
  g.setColor(kFaceColour);
  for (int digit = 0; digit < 10; ++digit) {
    const std::string label = std::to_string(digit);
    const ScreenPoint d =
        run.tables.tablePoint(0, 0, kUpright + digit * 36, run.panel.dialRadius, 0.8);
    g.outTextXY(cx + d.x - Graphics::textWidth(label) / 2, cy + d.y - 3, label);
  }
  const int thousands = r.altitude / kFeetPerThousand;
  const int hundredsAngle = (r.altitude % kFeetPerThousand + kFeetPerThousand) % kFeetPerThousand *
                            360 / kFeetPerThousand;
  g.setColor(kReadoutColour);
  const int flagY = cy + layout.adfFlagTop;
  writeInBox(run, {cx + layout.adfFlagLeft, flagY, cx + layout.adfFlagRight, flagY + kTextBottom},
             std::to_string(thousands));
  char number[16];
  std::snprintf(number, sizeof number, "%5d", r.altitude);
  g.outTextXY(cx + layout.dmeNumberLeft - 4, lowerTextY(run, cy, 0), number);
  char vertical[16];
  std::snprintf(vertical, sizeof vertical, "VS%+5d", r.verticalSpeed);
  g.outTextXY(cx + layout.dmeNumberLeft - 12, lowerTextY(run, cy, 1), vertical);
  const ScreenPoint tip =
      run.tables.tablePoint(cx, cy, kUpright + hundredsAngle, p.shortTickRadius);
  g.setColor(kHundredsHandColour);
  g.line(cx, cy, tip.x, tip.y);
  g.line(cx + 1, cy, tip.x + 1, tip.y);
}

void drawVorDial(Run& run, const PanelReadings& r) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const TrainerPanelPlaces l = trainerPanelPlaces(run);
  const TrainerPanelLayout layout = layoutOf(run);
  const int cx = p.vorCentreX;
  const int cy = p.vorCentreY;
  clearBox(run, dialBox(run, cx, cy));
  drawRim(run, cx, cy);
  drawTicks(run, cx, cy, 0);
  // Ring and dots every two degrees, as the editions' face.
  g.setColor(kFaceColour);
  g.circle(cx, cy, l.vorDot);
  for (int k = 2; k <= 5; ++k) {
    g.circle(cx + k * l.vorDot, cy, 2);
    g.circle(cx - k * l.vorDot, cy, 2);
  }
  g.circle(cx, cy, 2);

  if (r.vorFlag != VorFlag::Off) {
    // The needle moves sideways, in proportion, as on a course deviation indicator; it stays
    // inside the card's inner circle.
    const double reach = p.shortTickRadius - 2;
    const double half = std::sqrt(std::max(0.0, reach * reach - double(r.vorNeedle) * r.vorNeedle));
    const int halfHeight = static_cast<int>(roundReal(half * run.display.aspectRatio));
    g.setColor(kNeedleColour);
    for (int x : {cx + r.vorNeedle, cx + r.vorNeedle + 1})
      g.line(x, cy - halfHeight, x, cy + halfHeight);
  }

  // The flag and the OBS are windows in the face: the needle passes behind them.
  const int flagY = cy + layout.vorFlagTop;
  const int obsY = cy + layout.vorObsTop;
  const int labelY = obsY + layout.vorObsLabelBelow;
  const int left = cx + layout.vorWindowLeft;
  if (r.vorFlag == VorFlag::Off) {
    g.setColor(kWarningColour);
    writeInBox(run, {cx + layout.vorOffLeft, flagY, cx + layout.vorOffRight, flagY + kTextBottom},
               "OFF");
  } else {
    g.setColor(kReadoutColour);
    writeInBox(run, {left, flagY, cx + layout.vorFlagRight, flagY + kTextBottom},
               r.localizer                ? "LOC "
               : r.vorFlag == VorFlag::To ? " TO "
                                          : "FROM");
  }
  if (r.localizer) drawGlideslope(run, r);
  char obs[8];
  std::snprintf(obs, sizeof obs, "%03d", r.obs);
  g.setColor(kReadoutColour);
  const int right = cx + layout.vorObsRight;
  writeInBox(run, {left, obsY, right, obsY + kTextBottom}, obs);
  writeInBox(run, {left, labelY, right, labelY + kTextBottom}, "OBS");
}

void drawAdfDial(Run& run, const PanelReadings& r, AdfCard card) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const int cx = r.adfInVorPlace ? p.vorCentreX : p.adfCentreX;
  const int cy = r.adfInVorPlace ? p.vorCentreY : p.adfCentreY;
  clearBox(run, dialBox(run, cx, cy));
  drawRim(run, cx, cy);
  g.setColor(kFaceColour);
  drawCard(run, cx, cy, card == AdfCard::Rmi ? kUpright - r.heading : kUpright, 0.8);
  drawAircraft(run, cx, cy, 0.7, kAdfSymbolColour);
  g.setColor(kReadoutColour);
  const TrainerPanelLayout layout = layoutOf(run);
  g.outTextXY(cx + layout.dialLabelLeft, lowerTextY(run, cy, 1),
              card == AdfCard::Rmi ? "RMI" : "ADF");
  if (!r.ndbReceived || r.adfFailed) {
    const int flagY = cy + layout.adfFlagTop;
    g.setColor(kWarningColour);
    writeInBox(run, {cx + layout.adfFlagLeft, flagY, cx + layout.adfFlagRight, flagY + kTextBottom},
               "NO NDB");
    // No needle where no NDB is sent: one resting anywhere would read as a station there. A
    // failed receiver's needle parks, below its flag.
    if (!r.adfFailed) return;
  }
  // The arrow of the shape table: tip, tail and two barbs.
  std::vector<ScreenPoint> arrow =
      placeShape(run, kArrowFirstRow, 4, cx, cy, p.dialRadius / 95.0, kUpright + r.adfNeedle);
  g.setColor(kNeedleColour);
  g.line(arrow[0].x, arrow[0].y, arrow[1].x, arrow[1].y);
  g.line(arrow[0].x, arrow[0].y, arrow[2].x, arrow[2].y);
  g.line(arrow[0].x, arrow[0].y, arrow[3].x, arrow[3].y);
}

void drawTurnIndicator(Run& run, const PanelReadings& r) {
  Graphics& g = run.g;
  const TrainerPanelPlaces l = trainerPanelPlaces(run);
  const TrainerPanelLayout layout = layoutOf(run);
  const int cx = run.panel.diCentreX;
  const TextBox box{cx - l.rimRadius, l.row1Y, cx + l.rimRadius, l.row2Y + 8};
  clearBox(run, box);
  const int scaleY = l.row2Y + 7;
  const auto at = [&](double rate) {
    return cx + static_cast<int>(roundReal(rate * kTurnPixelsPerRate));
  };
  g.setColor(kTurnScaleColour);
  g.line(at(-kMaxTurnRate), scaleY, at(kMaxTurnRate), scaleY);
  for (double rate : {-kMaxTurnRate, -kTurnRateStep, kTurnRateStep, kMaxTurnRate})
    g.line(at(rate), scaleY, at(rate), scaleY - 3);
  g.setColor(kFaceColour);
  g.line(cx, scaleY, cx, scaleY - 5);
  // Standard rate, left and right: the marks a rate-one turn lines up with.
  for (double rate : {-kStandardRate, kStandardRate})
    g.line(at(rate), scaleY, at(rate), l.row1Y);
  g.outTextXY(at(-kStandardRate) + layout.turnLeftLetter, l.row1Y, "L");
  g.outTextXY(at(kStandardRate) + layout.turnRightLetter, l.row1Y, "R");
  g.setColor(kNeedleColour);
  const int x = cx + r.turnMarker;
  for (int dx = -2; dx <= 2; ++dx)
    g.line(x + dx, scaleY - 2 - (2 - std::abs(dx)) * 2, x + dx, scaleY - 2);
}

void writeReadout(Run& run, int centreX, int rowY, int colour, const std::string& text) {
  run.g.setColor(colour);
  writeInBox(run, readoutBox(run, centreX, rowY), text);
}

std::string airspeedText(int knots) {
  char text[24];
  std::snprintf(text, sizeof text, "IAS %3d KT", knots);
  return text;
}

std::string windText(const PanelReadings& r) {
  if (r.windHidden) return "WIND HIDDEN";
  if (r.windKnots == 0) return "WIND CALM";
  char text[32];
  std::snprintf(text, sizeof text, "WIND %03d/%d KT", r.windFrom, r.windKnots);
  return text;
}

std::string stopwatchText(const PanelReadings& r) {
  const int seconds = std::min(r.stopwatchSeconds, 99 * 60 + 59);
  char text[32];
  std::snprintf(text, sizeof text, "TIME %02d:%02d%s", seconds / 60, seconds % 60,
                r.stopwatchRunning ? " RUN" : "");
  return text;
}

int wholeDegrees360(double degrees) {
  return static_cast<int>(roundReal(grading::normalizeDegrees(degrees))) % 360;
}

std::string_view stationKindName(grading::StationKind kind) {
  switch (kind) {
    case grading::StationKind::VorDme:
      return "VOR/DME";
    case grading::StationKind::Ndb:
      return "NDB";
    case grading::StationKind::VorDmeNdb:
      return "VOR/DME/NDB";
    case grading::StationKind::Vor:
      return "VOR";
    case grading::StationKind::Ils:
      return "ILS/DME";
    case grading::StationKind::Localizer:
      return "LOC/DME";
  }
  return "";
}

}  // namespace

int vorFullScalePixels(const Run& run) {
  return 5 * trainerPanelPlaces(run).vorDot;
}

PanelReadings readPanel(const Run& run, const TrainerState& state, const grading::Station& station,
                        const std::optional<grading::Ils>& ils, bool windHidden) {
  const Aircraft& aircraft = state.aircraft;
  const grading::FailedInstruments& failed = state.failures.failed;
  PanelReadings r;
  r.heading = wholeDegrees360(headingShown(state.failures, aircraft.heading));
  r.headingFailed = failed.has(Instrument::HeadingIndicator);
  if (const auto dme = readDme(aircraft.position, station); dme && !failed.has(Instrument::Dme))
    r.dmeTenths = static_cast<int>(roundReal(*dme * 10));
  const VorReading vor = readVor(aircraft.position, station, state.obs);
  r.vorFlag = vor.flag;
  r.vorNeedle = static_cast<int>(roundReal(vor.deflection * vorFullScalePixels(run)));
  if (ils) {
    // The localizer takes the needle; the OBS turns but moves nothing.
    const LocalizerReading localizer = readLocalizer(aircraft.position, *ils);
    r.localizer = true;
    r.vorFlag = localizer.flagged ? VorFlag::Off : VorFlag::To;
    r.vorNeedle = static_cast<int>(roundReal(localizer.deflection * vorFullScalePixels(run)));
    const GlideslopeReading glideslope = readGlideslope(aircraft, *ils);
    r.glideslopeReceived = !glideslope.flagged;
    r.glideslopeNeedle = static_cast<int>(
        roundReal(glideslope.deflection * vorFullScalePixels(run) * run.display.aspectRatio));
  }
  if (failed.has(Instrument::Vor)) {
    // The receiver's flags show; its needles stand centred, moving no more.
    r.vorFlag = VorFlag::Off;
    r.vorNeedle = 0;
    r.glideslopeReceived = false;
    r.glideslopeNeedle = 0;
  }
  if (state.altitudeFlown) {
    r.altimeter = true;
    r.altitude = static_cast<int>(roundReal(aircraft.altitude));
    r.verticalSpeed = kVerticalSpeedShownStep *
                      static_cast<int>(roundReal(aircraft.verticalSpeed / kVerticalSpeedShownStep));
  }
  r.obs = static_cast<int>(roundReal(state.obs));
  r.adfNeedle = wholeDegrees360(readAdf(aircraft, station));
  r.ndbReceived = station.sendsNdb();
  r.adfFailed = failed.has(Instrument::Adf);
  if (r.adfFailed) r.adfNeedle = kParkedAdfNeedle;
  r.turnMarker = static_cast<int>(roundReal(aircraft.turnRate * kTurnPixelsPerRate));
  r.airspeed = static_cast<int>(roundReal(aircraft.airspeed));
  r.windHidden = windHidden;
  r.windFrom = wholeDegrees360(state.wind.fromDegrees);
  if (r.windFrom == 0) r.windFrom = 360;
  r.windKnots = static_cast<int>(roundReal(state.wind.knots));
  r.stopwatchSeconds = static_cast<int>(state.stopwatch.passes / kPassesPerSecond);
  r.stopwatchRunning = state.stopwatch.running;
  r.station = station.name + " " + std::string(stationKindName(station.kind));
  return r;
}

void drawTrainerPanel(Run& run, PanelMemory& memory) {
  computePanelAnchors(run);
  reduceDialRadius(run);
  Graphics& g = run.g;
  g.setWriteMode(WriteMode::Copy);
  g.setViewPort(0, run.display.mapBottomY + 1, g.getMaxX(), g.getMaxY(), true);
  g.clearViewPort();
  setScreenViewPort(g);
  memory.drawn = false;
}

void updateTrainerPanel(Run& run, PanelMemory& memory, const PanelReadings& r, AdfCard card) {
  const PanelReadings& old = memory.shown;
  const bool all = !memory.drawn;
  run.g.setWriteMode(WriteMode::Copy);
  const PanelAnchors& p = run.panel;
  const TrainerPanelPlaces l = trainerPanelPlaces(run);
  if (all || r.headingReadout != old.headingReadout || r.headingFailed != old.headingFailed) {
    drawHeadingDial(run, r, memory.headingDial, true);
  } else if (r.heading != old.heading || r.dmeTenths != old.dmeTenths) {
    drawHeadingDial(run, r, memory.headingDial, false);
  }
  const bool adfChanged = all || r.adfNeedle != old.adfNeedle || r.ndbReceived != old.ndbReceived ||
                          r.adfFailed != old.adfFailed ||
                          (card == AdfCard::Rmi && r.heading != old.heading);
  if (r.adfInVorPlace) {
    if (adfChanged) drawAdfDial(run, r, card);
  } else if (all || r.vorFlag != old.vorFlag || r.vorNeedle != old.vorNeedle || r.obs != old.obs ||
             r.localizer != old.localizer || r.glideslopeReceived != old.glideslopeReceived ||
             r.glideslopeNeedle != old.glideslopeNeedle) {
    drawVorDial(run, r);
  }
  if (r.altimeter) {
    if (all || r.altitude != old.altitude || r.verticalSpeed != old.verticalSpeed)
      drawAltimeter(run, r);
  } else if (adfChanged) {
    drawAdfDial(run, r, card);
  }
  if (all || r.turnMarker != old.turnMarker) drawTurnIndicator(run, r);
  if (all || r.airspeed != old.airspeed)
    writeReadout(run, p.vorCentreX, l.row1Y, kTextColour, airspeedText(r.airspeed));
  if (all || r.windHidden != old.windHidden || r.windFrom != old.windFrom ||
      r.windKnots != old.windKnots)
    writeReadout(run, p.vorCentreX, l.row2Y, kReadoutColour, windText(r));
  if (all || r.stopwatchSeconds != old.stopwatchSeconds ||
      r.stopwatchRunning != old.stopwatchRunning)
    writeReadout(run, p.adfCentreX, l.row1Y, kNeedleColour, stopwatchText(r));
  if (all || r.station != old.station)
    writeReadout(run, p.adfCentreX, l.row2Y, kFaceColour, r.station);
  memory.shown = r;
  memory.drawn = true;
}

}  // namespace norvane::training
