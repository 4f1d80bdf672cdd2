// The distance to the selected station, in the heading indicator's dial.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawDmeReadout(Run& run);

}  // namespace norvane
