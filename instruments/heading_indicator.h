// The heading indicator's turning card: ticks, labels and the lubber line.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawDiLabels(Run& run);
void drawDiTicks(Run& run);
void drawDiLabel(Run& run, int cardValue, int turn);
// Turns the card to the aircraft's whole-degree heading when it shows another one.
void turnHeadingCard(Run& run);

}  // namespace norvane
