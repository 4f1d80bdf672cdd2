// Finding the adapter and opening the one graphics mode used on it.
#pragma once

#include "sim/run.h"

namespace norvane {

// Sets run.display.graphicsOk; when true, graphics are open and the display fields are set.
void initGraphics(Run& run);

// The refusal of an unsupported adapter, on the text screen.
void writeUnsupportedAdapter(Run& run);

}  // namespace norvane
