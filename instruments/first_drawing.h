// Puts every moving shape on the screen once, so that from then on XOR pairs keep it there.
#pragma once

#include "sim/run.h"

namespace norvane {

void drawInstrumentsFirst(Run& run);

}  // namespace norvane
