/*
 * Writes the title and help rows once, then turns an aircraft silhouette one degree a step until
 * ENTER or ESC is read. Row positions scale with rowHeightFactor, so showTitleScreen sets it
 * before any text is written. The aspect ratio must be known before the degree tables are filled,
 * and the tables before turnTitleAircraft reads them. The silhouette's current and previous points
 * live in run.title; XOR drawing lets a second pass over the old lines erase them.
 */
#include "title_screen.h"

#include <cmath>
#include <string>

#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/shape_table.h"
#include "sim/state.h"

namespace norvane {

namespace {

// Points count from 1, so n points give n - 1 lines and the last one ends at
// points[kAircraftPoints].
constexpr int kOutlineLines = kAircraftPoints - 1;

void drawOutline(Graphics& g, const std::array<Point16, 17>& points) {
  for (int i = 1; i <= kOutlineLines; ++i) {
    g.line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  }
}

// Needs rowHeightFactor: row 26 lies 52 text heights down at factor 2.0 and 39 at 1.5.
int rowY(const Run& run, int row) {
  return static_cast<int>(roundReal(Graphics::textHeight("X") * row * run.title.rowHeightFactor));
}

}  // namespace

void drawDoubleFrame(Graphics& g) {
  for (const int inset : {0, 3}) {
    const int right = g.getMaxX() - inset;
    const int bottom = g.getMaxY() - inset;
    g.moveTo(inset, inset);
    g.lineTo(right, inset);
    g.lineTo(right, bottom);
    g.lineTo(inset, bottom);
    g.lineTo(inset, inset);
  }
}

void writeCentredLine(Run& run, int row, std::string_view text) {
  const int x = run.g.getMaxX() / 2 - Graphics::textWidth(text) / 2;
  run.g.outTextXY(x, rowY(run, row), text);
}

void writeCentredScrambled(Run& run, int row, const ScrambledLine& line) {
  std::string text(line.length, ' ');
  for (int i = 0; i < line.length; ++i)
    text[i] = unscramble(line.stored[i], i + 1);
  writeCentredLine(run, row, text);
}

void turnTitleAircraft(Run& run, int angle) {
  TitleMemory& title = run.title;
  const int centreX = run.g.getMaxX() / 6;
  for (int i = 1; i <= kAircraftPoints; ++i) {
    title.previousOutlinePoints[i] = title.outlinePoints[i];
    const ShapeRow& shape = kShapeTable[kAircraftFirstRow - 1 + i];
    const ScreenPoint p =
        run.tables.tablePoint(centreX, title.titleAircraftY, shape.angle + angle, shape.radius);
    title.outlinePoints[i] = {wrapToInt16(p.x), wrapToInt16(p.y)};
  }
  // In XOR mode the first call shows the new pose and the second erases the old one.
  drawOutline(run.g, title.outlinePoints);
  drawOutline(run.g, title.previousOutlinePoints);
}

void showTitleScreen(Run& run) {
  Graphics& g = run.g;
  TitleMemory& title = run.title;
  g.setGraphMode();
  title.rowHeightFactor = run.display.adapterKind == Adapter::Vga ? 2.0 : 1.5;

  g.setColor(kBlue);
  drawDoubleFrame(g);
  for (const TitleRow& row : run.edition.helpRows) {
    g.setColor(row.colour);
    writeCentredLine(run, row.row, row.text);
  }
  for (const StoredRow& row : run.edition.storedRows) {
    g.setColor(row.colour);
    writeCentredScrambled(run, row.row, row.line);
  }

  g.setWriteMode(WriteMode::Xor);
  g.setColor(kLightRed);
  title.titleAircraftY = rowY(run, 26);
  int xAspect = 0;
  int yAspect = 0;
  g.getAspectRatio(xAspect, yAspect);
  run.display.aspectRatio = static_cast<double>(xAspect) / yAspect;

  // The first pose, with the real functions: the nose points straight up.
  const int centreX = g.getMaxX() / 6;
  for (int i = 1; i <= kAircraftPoints; ++i) {
    const ShapeRow& shape = kShapeTable[kAircraftFirstRow - 1 + i];
    // A shape angle of 0 becomes 270 degrees: cosine 0, sine -1, so the point lies above the
    // centre, as y grows downward.
    const double radians = (shape.angle + 270) * kDegreesToRadians;
    title.outlinePoints[i] = {
        wrapToInt16(centreX + roundReal(shape.radius * std::cos(radians))),
        wrapToInt16(title.titleAircraftY +
                    roundReal(shape.radius * std::sin(radians) * run.display.aspectRatio))};
  }
  drawOutline(g, title.outlinePoints);

  run.tables.fill(run.display.aspectRatio);

  g.setColor(kLightGreen);
  writeCentredLine(run, 25, "Select [ENTER] to start, [ESC]-quit");
  // The silhouette's colour again: XOR in another one would not erase the first pose.
  g.setColor(kLightRed);

  int angle = 270;
  std::uint8_t lastKey = 0xFF;
  do {
    run.machine.delay(10);
    turnTitleAircraft(run, angle);
    angle = angle == 359 ? 0 : angle + 1;
    if (run.machine.keyPressed()) lastKey = run.machine.readKey();
  } while (lastKey != key::kEnter && lastKey != key::kEsc);
  // Assigned either way, so ENTER also clears an earlier request.
  run.state.switches.quitRequested = lastKey == key::kEsc;
}

}  // namespace norvane
