// The wind text and its small arrow.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawWindIndicator(Run& run);

// Puts the arrow on the screen once for the present wind, both point lists holding it; the
// values last drawn keep theirs, so the first pass writes the text.
void drawWindArrowFirst(Run& run);

}  // namespace norvane
