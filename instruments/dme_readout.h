// The distance to the selected station, in the heading indicator's dial.
#pragma once

#include "core/run.h"

namespace norvane {

void drawDmeReadout(Run& run);

}  // namespace norvane
