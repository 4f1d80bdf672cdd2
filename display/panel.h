// The static flight screen: map frame, dial faces and cards, stations, runway, scales and the
// status row; it also computes the panel anchors and the heading card's tick sets.
#pragma once

#include "core/run.h"

namespace norvane {

void drawPanel(Run& run);

}  // namespace norvane
