// The heading indicator's turning card: ticks, labels and the lubber line.
#pragma once

#include "core/run.h"

namespace norvane {

void drawDiLabels(Run& run);
void drawDiTicks(Run& run);
void drawDiLabel(Run& run, int cardValue, int turn);

}  // namespace norvane
