// The thrust bar on the left edge and the turn marker in the bottom left corner.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawSpeedBar(Run& run);
void drawTurnMarker(Run& run);

}  // namespace norvane
