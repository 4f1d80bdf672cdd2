// The VOR needle and flag, the OBS readout and the omni line on the map.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawVorIndicator(Run& run);
void drawObsReadout(Run& run);
void syncOmniLine(Run& run);
// Draws the omni line for `course` through the selected station in XOR: a second call removes it.
void drawOmniLine(Run& run, double course);

// Puts the needle on the screen once for the present angle, both ends holding it; the angle last
// drawn keeps its value.
void drawVorNeedleFirst(Run& run);

}  // namespace norvane
