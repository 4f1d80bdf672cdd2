// The map aircraft's step of a pass: when the aircraft has moved, a recorder sample, the heading
// card, then the outline, in that order.
#pragma once

#include "sim/run.h"

namespace norvane {

void stepMapAircraft(Run& run);

}  // namespace norvane
