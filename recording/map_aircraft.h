// The aircraft outline on the map; its moves also take recorder samples and turn the heading card.
#pragma once

#include "core/run.h"

namespace norvane {

void drawMapAircraft(Run& run);
void flipMapAircraft(Run& run);

}  // namespace norvane
