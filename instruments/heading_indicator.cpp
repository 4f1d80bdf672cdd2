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

int lubberTop(const Run& run) {
  const PanelAnchors& p = run.panel;
  return run.display.adapterKind == Adapter::Vga ? p.diCentreY - p.dialRadius : p.diCentreY - 68;
}

void drawLubberLine(Run& run) {
  const PanelAnchors& p = run.panel;
  run.g.setColor(kLubberColour);
  run.g.line(p.diCentreX, lubberTop(run), p.diCentreX, p.lubberBottomY);
}

// Where a label's text goes: it is centred on its point of the card, so its middle lies `offset`
// pixels right of the dial's centre line.
struct LabelPlace {
  std::string text;
  int left;
  int top;
  int offset;
};

LabelPlace placeLabel(const Run& run, int cardValue, int turn) {
  const PanelAnchors& p = run.panel;
  std::string text = labelText(cardValue);
  const int length = static_cast<int>(text.size());
  const ScreenPoint d = run.tables.tablePoint(0, 0, std::int64_t{cardValue} + 270 + turn,
                                              p.dialRadius, kLabelRadiusFactor);
  return {std::move(text), p.diCentreX + 2 + d.x - 5 * length, p.diCentreY + d.y - 3, d.x};
}

// The lubber line runs over the labels under it. Through a label's middle it leaves the label
// readable on both sides, but a column beside the middle can take out the very strokes that
// tell one letter from another (a W a degree off the line reads as an N). A label the line
// crosses off its middle is therefore written again over it, whole. No tick ever reaches a
// lit pixel of a label, so this leaves the ticks' XOR pairs as they were.
void rewriteLabelsCrossedOffTheirMiddle(Run& run) {
  const PanelAnchors& p = run.panel;
  const int turn = cardTurn(run.state.aircraft.heading);
  run.g.setColor(kCardColour);
  for (int a = 0; a <= 330; a += 30) {
    const LabelPlace label = placeLabel(run, a, turn);
    const int right = label.left + Graphics::textWidth(label.text) - 1;
    const int bottom = label.top + Graphics::textHeight(label.text) - 1;
    const bool crossed = label.left <= p.diCentreX && p.diCentreX <= right &&
                         label.top <= p.lubberBottomY && lubberTop(run) <= bottom;
    if (crossed && label.offset != 0) run.g.outTextXY(label.left, label.top, label.text);
  }
}

}  // namespace

void drawDiTicks(Run& run) {
  Graphics& g = run.g;
  const auto& sets = run.panel.diTickRuns;
  g.setColor(kCardColour);
  g.setWriteMode(WriteMode::Xor);
  // The new set whole, then the old one: in XOR the order of the lines makes no difference.
  g.drawLineRuns(sets[tickSet(run.state.aircraft.heading)]);
  g.drawLineRuns(sets[tickSet(run.state.di.diCardHeading)]);
  // The ticks cross the lubber line's column: it is laid over them again each time.
  g.setWriteMode(WriteMode::Copy);
  drawLubberLine(run);
  rewriteLabelsCrossedOffTheirMiddle(run);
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
  const LabelPlace label = placeLabel(run, cardValue, turn);
  run.g.outTextXY(label.left, label.top, label.text);
}

void turnHeadingCard(Run& run) {
  const auto cardHeading = static_cast<double>(wholeDegrees(run.state.aircraft.heading));
  if (cardHeading == run.state.di.diCardHeading) return;
  drawDiLabels(run);
  drawDiTicks(run);
  run.state.di.diCardHeading = cardHeading;
}

}  // namespace norvane
