// The aircraft outline on the map; its moves also take recorder samples and turn the heading card.
#pragma once

#include "core/run.h"

namespace norvane {

void drawMapAircraft(Run& run);
void flipMapAircraft(Run& run);

// Puts the outline on the screen once for the present position and heading, whatever the
// aircraft switch says, both point lists holding it; the position last drawn keeps its value.
void drawMapAircraftFirst(Run& run);

}  // namespace norvane
