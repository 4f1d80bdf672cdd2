// The aircraft outline on the map.
#pragma once

#include "sim/run.h"

namespace norvane {

// True when the aircraft's map position or whole-degree heading differs from what the map and
// the heading card show.
bool mapAircraftMoved(const Run& run);
// Moves the outline to the present position and heading, unless the aircraft switch is off.
void drawMapAircraft(Run& run);
void flipMapAircraft(Run& run);

// Puts the outline on the screen once for the present position and heading, whatever the
// aircraft switch says, both point lists holding it; the position last drawn keeps its value.
void drawMapAircraftFirst(Run& run);

}  // namespace norvane
