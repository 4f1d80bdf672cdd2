#include "heading_indicator.h"

#include <array>
#include <string>
#include <string_view>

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

// The card is labelled every 30 degrees: the cardinal points by letter, the rest in tens.
constexpr int kLabelStep = 30;
constexpr int kLastLabel = 330;
constexpr int kLabels = kLastLabel / kLabelStep + 1;
constexpr std::array<std::string_view, kLabels> kLabelTexts = {"N", "3",  "6",  "E", "12", "15",
                                                               "S", "21", "24", "W", "30", "33"};

std::string labelText(int cardValue) {
  if (cardValue >= 0 && cardValue <= kLastLabel && cardValue % kLabelStep == 0)
    return std::string(kLabelTexts[static_cast<std::size_t>(cardValue / kLabelStep)]);
  return std::to_string(cardValue / 10);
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
  std::string_view text;
  int left;
  int top;
  int offset;
};

// `text` is the label of `cardValue`, and outlives the place.
LabelPlace placeLabel(const Run& run, int cardValue, int turn, std::string_view text) {
  const PanelAnchors& p = run.panel;
  const int length = static_cast<int>(text.size());
  const ScreenPoint d = run.tables.tablePoint(0, 0, std::int64_t{cardValue} + 270 + turn,
                                              p.dialRadius, kLabelRadiusFactor);
  return {text, p.diCentreX + 2 + d.x - 5 * length, p.diCentreY + d.y - 3, d.x};
}

// Every label of the card as it shows at a heading, placed once for all that writes them in a
// pass.
using CardLabels = std::array<LabelPlace, kLabels>;

CardLabels labelsAtHeading(const Run& run, double heading) {
  const int turn = cardTurn(heading);
  CardLabels labels;
  for (int i = 0; i < kLabels; ++i)
    labels[static_cast<std::size_t>(i)] =
        placeLabel(run, i * kLabelStep, turn, kLabelTexts[static_cast<std::size_t>(i)]);
  return labels;
}

// The lubber line runs over the labels under it. Through a label's middle it leaves the label
// readable on both sides, but a column beside the middle can take out the very strokes that
// tell one letter from another (a W a degree off the line reads as an N). A label the line
// crosses off its middle is therefore written again over it, whole. No tick ever reaches a
// lit pixel of a label, so this leaves the ticks' XOR pairs as they were.
void rewriteLabelsCrossedOffTheirMiddle(Run& run, const CardLabels& labels) {
  const PanelAnchors& p = run.panel;
  run.g.setColor(kCardColour);
  for (const LabelPlace& label : labels) {
    const int right = label.left + Graphics::textWidth(label.text) - 1;
    const int bottom = label.top + Graphics::textHeight(label.text) - 1;
    const bool crossed = label.left <= p.diCentreX && p.diCentreX <= right &&
                         label.top <= p.lubberBottomY && lubberTop(run) <= bottom;
    if (crossed && label.offset != 0) run.g.outTextXY(label.left, label.top, label.text);
  }
}

// The ticks at the aircraft's heading, `shown` the labels there.
void drawTicks(Run& run, const CardLabels& shown) {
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
  rewriteLabelsCrossedOffTheirMiddle(run, shown);
  g.setWriteMode(WriteMode::Xor);
  g.setColor(kCardColour);
}

void writeLabels(Run& run, const CardLabels& labels) {
  for (const LabelPlace& label : labels)
    run.g.outTextXY(label.left, label.top, label.text);
}

// Text always overwrites: black takes the old labels away, white writes the new ones. All the
// old ones go first, so that after a jump of the card no old label cuts into a new one.
void drawLabels(Run& run, const CardLabels& old, const CardLabels& shown) {
  run.g.setColor(kBlack);
  writeLabels(run, old);
  run.g.setColor(kCardColour);
  writeLabels(run, shown);
}

}  // namespace

void drawDiTicks(Run& run) {
  drawTicks(run, labelsAtHeading(run, run.state.aircraft.heading));
}

void drawDiLabels(Run& run) {
  drawLabels(run, labelsAtHeading(run, run.state.di.diCardHeading),
             labelsAtHeading(run, run.state.aircraft.heading));
}

void drawDiLabel(Run& run, int cardValue, int turn) {
  const std::string text = labelText(cardValue);
  const LabelPlace label = placeLabel(run, cardValue, turn, text);
  run.g.outTextXY(label.left, label.top, label.text);
}

void turnHeadingCard(Run& run) {
  const auto cardHeading = static_cast<double>(wholeDegrees(run.state.aircraft.heading));
  if (cardHeading == run.state.di.diCardHeading) return;
  const CardLabels shown = labelsAtHeading(run, run.state.aircraft.heading);
  drawLabels(run, labelsAtHeading(run, run.state.di.diCardHeading), shown);
  drawTicks(run, shown);
  run.state.di.diCardHeading = cardHeading;
}

}  // namespace norvane
