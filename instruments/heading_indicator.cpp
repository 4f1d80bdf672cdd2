#include "heading_indicator.h"

#include <string>

#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kCardColour = kWhite;
constexpr int kLubberColour = kLightRed;
constexpr double kLabelRadiusFactor = 0.78;

// The tick set that belongs to a heading: its position on the card modulo 10 degrees.
std::size_t tickSet(double heading) {
  const std::int64_t set = (360 - wholeDegrees(heading)) % 10;
  return static_cast<std::size_t>(set < 0 ? -set : set);
}

// The card turns opposite to the aircraft.
int cardTurn(double heading) {
  return static_cast<int>(180 - wholeDegrees(heading));
}

std::string labelText(int cardValue) {
  switch (cardValue) {
    case 0:
      return "N";
    case 90:
      return "E";
    case 180:
      return "S";
    case 270:
      return "W";
    default:
      return std::to_string(cardValue / 10);
  }
}

void drawLubberLine(Run& run) {
  const PanelAnchors& p = run.panel;
  const int top =
      run.display.adapterKind == Adapter::Vga ? p.diCentreY - p.dialRadius : p.diCentreY - 68;
  run.g.setColor(kLubberColour);
  run.g.line(p.diCentreX, top, p.diCentreX, p.lubberBottomY);
}

}  // namespace

void drawDiTicks(Run& run) {
  Graphics& g = run.g;
  const auto& table = run.panel.diTickTable;
  const auto& newSet = table[tickSet(run.state.aircraft.heading)];
  const auto& oldSet = table[tickSet(run.state.di.diCardHeading)];
  g.setColor(kCardColour);
  g.setWriteMode(WriteMode::Xor);
  for (std::size_t i = 1; i <= 72; ++i) {
    g.line(newSet[i].x1, newSet[i].y1, newSet[i].x2, newSet[i].y2);
    g.line(oldSet[i].x1, oldSet[i].y1, oldSet[i].x2, oldSet[i].y2);
  }
  // The ticks cross the lubber line's column: it is laid over them again each time.
  g.setWriteMode(WriteMode::Copy);
  drawLubberLine(run);
  g.setWriteMode(WriteMode::Xor);
  g.setColor(kCardColour);
}

void drawDiLabels(Run& run) {
  const int oldTurn = cardTurn(run.state.di.diCardHeading);
  const int newTurn = cardTurn(run.state.aircraft.heading);
  // Text always overwrites: black takes the old labels away, white writes the new ones. All the
  // old ones go first, so that after a jump of the card no old label cuts into a new one.
  run.g.setColor(kBlack);
  for (int a = 0; a <= 330; a += 30)
    drawDiLabel(run, a, oldTurn);
  run.g.setColor(kCardColour);
  for (int a = 0; a <= 330; a += 30)
    drawDiLabel(run, a, newTurn);
}

void drawDiLabel(Run& run, int cardValue, int turn) {
  const PanelAnchors& p = run.panel;
  const std::string text = labelText(cardValue);
  const int length = static_cast<int>(text.size());
  const ScreenPoint d = run.tables.tablePoint(0, 0, std::int64_t{cardValue} + 270 + turn,
                                              p.dialRadius, kLabelRadiusFactor);
  run.g.outTextXY(p.diCentreX + 2 + d.x - 5 * length, p.diCentreY + d.y - 3, text);
}

void turnHeadingCard(Run& run) {
  const auto cardHeading = static_cast<double>(wholeDegrees(run.state.aircraft.heading));
  if (cardHeading == run.state.di.diCardHeading) return;
  drawDiLabels(run);
  drawDiTicks(run);
  run.state.di.diCardHeading = cardHeading;
}

}  // namespace norvane
