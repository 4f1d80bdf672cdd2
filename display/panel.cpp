/*
 * Draws the background of the flight screen and works out the geometry it stands on. drawPanel
 * runs the steps in order: computePanelAnchors derives centres and dial radius from the screen
 * size, the rims and VOR face use that radius, and reduceDialRadius shrinks it for all that
 * follows. The results stay in run.panel for later drawing. Shapes come from the shape table
 * through placeShape, which gives screen points, and joinPoints, which connects them.
 */
#include "panel.h"

#include <string>
#include <vector>

#include "display/message_line.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/panel_layout.h"
#include "sim/shape_table.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kMapFrameColour = kBlue;
constexpr int kFaceColour = kWhite;
constexpr int kSelectedStationColour = kWhite;
constexpr int kOtherStationColour = kLightGrey;
constexpr int kLabelColour = kYellow;
constexpr int kAdfSymbolColour = kLightBlue;
constexpr int kDiSymbolColour = kLightRed;
constexpr int kRunwayColour = kLightGrey;
constexpr int kScaleColour = kLightRed;
constexpr int kTurnMarkerColour = kWhite;

int madeEven(int value) {
  return value % 2 != 0 ? value + 1 : value;
}

int madeOdd(int value) {
  return value % 2 == 0 ? value + 1 : value;
}

void drawRims(Run& run) {
  const PanelAnchors& p = run.panel;
  run.g.setColor(kFaceColour);
  run.g.circle(p.diCentreX, p.diCentreY, p.dialRadius);
  run.g.circle(p.adfCentreX, p.adfCentreY, p.dialRadius);
  run.g.circle(p.vorCentreX, p.vorCentreY, p.dialRadius);
}

void drawVorFace(Run& run) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const int x = p.vorCentreX;
  const int y = p.vorCentreY;
  // The spacing is cut to whole pixels while the circle below rounds the same sixth, so the two
  // can differ by one. A radius of 96 gives 16 for both: dots at 32, 48, 64 and 80 to each side,
  // bars at 32 and 48 above and below.
  const int u = p.dialRadius / 6;
  g.setColor(kFaceColour);
  g.circle(x, y, static_cast<int>(roundReal(p.dialRadius / 6.0)));
  for (int k = 2; k <= 5; ++k) {
    g.circle(x + k * u, y, 2);
    g.circle(x - k * u, y, 2);
  }
  g.circle(x, y, 2);
  for (int k = 2; k <= 3; ++k) {
    g.line(x - 5, y - k * u, x + 5, y - k * u);
    g.line(x - 5, y + k * u, x + 5, y + k * u);
  }
}

void drawTick(Run& run, int cx, int cy, int angle, int innerRadius) {
  const ScreenPoint inner = run.tables.tablePoint(cx, cy, angle, innerRadius);
  const ScreenPoint outer = run.tables.tablePoint(cx, cy, angle, run.panel.dialRadius);
  run.g.line(inner.x, inner.y, outer.x, outer.y);
}

// The ADF and VOR cards never turn; only the ADF carries numbers.
void drawFixedCards(Run& run) {
  const PanelAnchors& p = run.panel;
  run.g.setColor(kFaceColour);
  for (int a = 0; a <= 350; a += 10) {
    if (a % 30 == 0) {
      const std::string number = std::to_string(a / 10);
      const int length = static_cast<int>(number.size());
      // Bearing 0 lies at table angle 270, the top of the dial, hence the added 270. The sum runs
      // up to 600, so tablePoint has to accept angles beyond a full circle.
      const ScreenPoint d = run.tables.tablePoint(0, 0, a + 270, p.dialRadius, 0.8);
      // The shift to the left grows with the digits: 3 pixels for one, 8 for two.
      run.g.outTextXY(p.adfCentreX + d.x - 5 * length + 2, p.adfCentreY + d.y - 3, number);
    }
    // The ticks need no 270 added: they repeat every 10 degrees around the whole circle, so that
    // turn would give the same set.
    drawTick(run, p.adfCentreX, p.adfCentreY, a, p.longTickRadius);
    drawTick(run, p.vorCentreX, p.vorCentreY, a, p.longTickRadius);
    drawTick(run, p.adfCentreX, p.adfCentreY, a + 5, p.shortTickRadius);
    drawTick(run, p.vorCentreX, p.vorCentreY, a + 5, p.shortTickRadius);
  }
}

TickLine tickLine(const Run& run, int angle, int innerRadius) {
  const PanelAnchors& p = run.panel;
  const ScreenPoint inner = run.tables.tablePoint(p.diCentreX, p.diCentreY, angle, innerRadius);
  const ScreenPoint outer = run.tables.tablePoint(p.diCentreX, p.diCentreY, angle, p.dialRadius);
  return {wrapToInt16(inner.x), wrapToInt16(inner.y), wrapToInt16(outer.x), wrapToInt16(outer.y)};
}

// Every position of the heading card modulo 10 degrees, so that a turn costs only line draws.
void buildDiTickTable(Run& run) {
  PanelAnchors& p = run.panel;
  for (int k = 0; k <= 9; ++k) {
    auto& set = p.diTickTable[static_cast<std::size_t>(k)];
    std::array<LineSegment, 72> lines{};
    for (int i = 1; i <= 72; ++i) {
      // Odd lines are the long ticks every 10 degrees, even lines the short ones between.
      const int angle = ((i - 1) / 2) * 10 + k;
      const TickLine tick = i % 2 == 1 ? tickLine(run, angle, p.longTickRadius)
                                       : tickLine(run, angle + 5, p.shortTickRadius);
      // The table counts its lines from 1, as drawStartTicks reads it, while the array for
      // traceLines counts from 0.
      set[static_cast<std::size_t>(i)] = tick;
      lines[static_cast<std::size_t>(i - 1)] = {tick.x1, tick.y1, tick.x2, tick.y2};
    }
    p.diTickRuns[static_cast<std::size_t>(k)] = run.g.traceLines(lines);
  }
}

void drawStartTicks(Run& run) {
  run.g.setColor(kFaceColour);
  const auto& set = run.panel.diTickTable[0];
  for (int i = 1; i <= 72; ++i) {
    const TickLine& t = set[static_cast<std::size_t>(i)];
    run.g.line(t.x1, t.y1, t.x2, t.y2);
  }
}

void drawAircraftSymbols(Run& run) {
  const PanelAnchors& p = run.panel;
  const auto adfSymbol = placeAircraftSymbol(run, p.adfCentreX, p.adfCentreY, 0.7);
  run.g.setColor(kAdfSymbolColour);
  joinPoints(run.g, adfSymbol, 0, adfSymbol.size() - 1);

  const auto diSymbol = placeAircraftSymbol(run, p.diCentreX, p.diCentreY, 1.2);
  // The symbol's first point is kept as lubberBottomY, so this must run before anything reads that
  // field.
  run.panel.lubberBottomY = diSymbol.front().y;
  run.g.setColor(kDiSymbolColour);
  joinPoints(run.g, diSymbol, 0, diSymbol.size() - 1);
}

// A narrow closed rectangle with a dashed centre line, from bearing 30 to bearing 210.
void drawRunway(Run& run) {
  Graphics& g = run.g;
  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  const auto points = placeShape(run, kRunwayFirstRow, 7, p.mapCentreX + layout.runwayX,
                                 p.mapCentreY + layout.runwayY, 1.2, 300);
  g.setColor(kRunwayColour);
  // The first five points give four lines, which close the rectangle; points 5 and 6 are the ends
  // of the centre line.
  joinPoints(g, points, 0, 4);
  g.setLineStyle(LineStyle::Centre);
  g.line(points[5].x, points[5].y, points[6].x, points[6].y);
  // The line style stays set in the graphics state, so without this the scales drawn next would be
  // dashed too.
  g.setLineStyle(LineStyle::Solid);
}

void drawThrustScale(Run& run) {
  Graphics& g = run.g;
  const int my = g.getMaxY();
  const int top = run.panel.vorCentreY;
  g.setColor(kScaleColour);
  g.line(0, my, 0, top);
  for (int y = my; y >= top; --y) {
    // Rows ending in 9 get a mark two pixels wide; with a bottom row of 479 the first mark is on
    // the bottom row itself.
    if (y % 10 != 9) continue;
    g.putPixel(1, y, kScaleColour);
    g.putPixel(2, y, kScaleColour);
  }
}

void drawTurnScale(Run& run) {
  Graphics& g = run.g;
  const int my = g.getMaxY();
  g.setColor(kTurnMarkerColour);
  // The marker is two columns wide because the scale from 10 to 51 has its middle between 30 and
  // 31.
  g.line(30, my - 4, 30, my - 5);
  g.line(31, my - 4, 31, my - 5);
  g.setColor(kScaleColour);
  g.line(10, my, 51, my);
  g.line(30, my, 30, my - 2);
  g.line(31, my, 31, my - 2);
  g.line(9, my, 9, my - 4);
  g.line(52, my, 52, my - 4);
}

void drawStatusRow(Run& run) {
  // This text is fixed, unlike the three switch boxes, which read their state; it holds only while
  // the recorder is off.
  showMessage(run, "RECORD OFF");
  showTrackState(run);
  showAircraftState(run);
  showOmniState(run);
}

}  // namespace

// The rows `first` to `first + count - 1` of the shape table as screen points.
std::vector<ScreenPoint> placeShape(const Run& run, int first, int count, int cx, int cy,
                                    double factor, int turn) {
  std::vector<ScreenPoint> points;
  for (int row = first; row < first + count; ++row) {
    const ShapeRow& shape = kShapeTable[static_cast<std::size_t>(row)];
    // The turn is added to each row's own angle and the factor scales its radius, so one table row
    // serves any size and heading.
    points.push_back(run.tables.tablePoint(cx, cy, shape.angle + turn, shape.radius, factor));
  }
  return points;
}

void joinPoints(Graphics& g, const std::vector<ScreenPoint>& points, std::size_t from,
                std::size_t to) {
  // `to` is the index of the last point joined, not one past it, and must lie inside the vector.
  // An empty vector must not come here with size() - 1, which would wrap to a huge number.
  for (std::size_t i = from; i < to; ++i)
    g.line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void computePanelAnchors(Run& run) {
  PanelAnchors& p = run.panel;
  const int mx = run.g.getMaxX();
  const int my = run.g.getMaxY();
  // With mx 639, q is 213 and h 106, so the dial centres fall in the middle of three equal
  // columns: DI 107 made 108, VOR 320, ADF 533 made 534. The map centre is 107, already odd, and
  // so one column left of the DI centre.
  const int q = mx / 3;
  const int h = q / 2;
  const int dialRowY = run.display.dialRowY;
  p.adfCentreX = madeEven(3 * q - h);
  p.adfCentreY = dialRowY;
  p.vorCentreX = madeEven(2 * q - h);
  p.vorCentreY = dialRowY;
  p.diCentreX = madeEven(q - h);
  p.diCentreY = dialRowY;
  p.mapCentreX = madeOdd(q - h);
  p.mapCentreY = my / 3;
  if (run.edition.hasWind) {
    // With mx 639 this is 340.8 rounded to 341, less 106, which puts the wind indicator at column
    // 235.
    p.windCentreX = static_cast<int>(roundReal(mx / 3.0 * 1.6)) - h;
    p.windCentreY = my - 20;
  }
  // The faces are drawn with this radius; the moving parts use a slightly smaller one.
  const std::int16_t fiveRows = wrapToInt16(5 * my);
  // A fifth of the screen height, corrected by the aspect ratio: with my 479 and a ratio of 1,
  // 2395 / 25 is 95.8, rounded to 96.
  p.dialRadius = static_cast<int>(roundReal(fiveRows / 25.0 / run.display.aspectRatio));
}

void drawMapFrame(Run& run) {
  Graphics& g = run.g;
  const int mx = g.getMaxX();
  const int bottom = run.display.mapBottomY;
  g.setColor(kMapFrameColour);
  g.moveTo(0, 0);
  g.lineTo(mx, 0);
  g.lineTo(mx, bottom);
  g.lineTo(0, bottom);
  g.lineTo(0, 0);
}

void reduceDialRadius(Run& run) {
  PanelAnchors& p = run.panel;
  // Each call takes off more, so it may run only once after computePanelAnchors has set the full
  // radius.
  p.dialRadius -= run.display.adapterKind == Adapter::Vga ? 1 : 2;
  // Both tick radii are inner ends, measured from the reduced radius: 94 gives 88 for short ticks
  // and 85 for long ones.
  p.shortTickRadius = p.dialRadius - static_cast<int>(roundReal(p.dialRadius / 15.0));
  p.longTickRadius = p.dialRadius - static_cast<int>(roundReal(p.dialRadius / 10.0));
}

std::vector<ScreenPoint> placeAircraftSymbol(const Run& run, int cx, int cy, double factor) {
  return placeShape(run, kAircraftFirstRow, kAircraftPoints, cx, cy + 7, factor, kUpright);
}

ScreenPoint stationOnMap(const Run& run, int ndb) {
  const auto n = static_cast<std::size_t>(ndb);
  // Station positions are offsets from the map centre, in pixels once rounded.
  return {run.panel.mapCentreX + roundToInt16(run.state.radio.ndbX[n]),
          run.panel.mapCentreY + roundToInt16(run.state.radio.ndbY[n])};
}

void drawStations(Run& run) {
  // NDB 3, the Mystery NDB, is never shown; the single-station edition has only NDB 1.
  const int shown = run.edition.hasNdbSelection ? 2 : 1;
  for (int n = 1; n <= shown; ++n) {
    run.g.setColor(n == run.state.radio.selectedNdb ? kSelectedStationColour : kOtherStationColour);
    const ScreenPoint s = stationOnMap(run, n);
    run.g.circle(s.x, s.y, 3);
  }
}

void writeNdbLabel(Run& run, std::string_view name) {
  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  const int top = p.adfCentreY + layout.ndbLabelTop;
  std::string text = "NDB: ";
  text += name;
  run.g.setColor(kLabelColour);
  writeInBox(
      run, {p.adfCentreX + layout.ndbLabelLeft, top, p.adfCentreX + layout.ndbLabelRight, top + 10},
      text);
}

void drawPanel(Run& run) {
  Graphics& g = run.g;
  computePanelAnchors(run);
  setScreenViewPort(g);
  g.clearViewPort();
  g.setWriteMode(WriteMode::Copy);
  drawMapFrame(run);
  drawRims(run);
  drawVorFace(run);
  reduceDialRadius(run);
  drawFixedCards(run);
  buildDiTickTable(run);
  drawStartTicks(run);
  drawStations(run);
  // The label is fixed while drawStations highlights selectedNdb, so the two agree only if a
  // flight starts with station 1.
  if (run.edition.hasNdbSelection) writeNdbLabel(run, "1");
  drawAircraftSymbols(run);
  drawRunway(run);
  drawThrustScale(run);
  drawTurnScale(run);
  if (run.edition.hasStatusRow) drawStatusRow(run);
  // From here on lines are combined with the screen by XOR: drawing the same line a second time
  // removes it and brings back what was beneath. The background has to be finished in Copy mode
  // before this, or crossing lines would erase each other.
  g.setWriteMode(WriteMode::Xor);
  g.setColor(kNeedleColour);
}

}  // namespace norvane
