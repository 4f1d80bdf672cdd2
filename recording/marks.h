// Marks F1-F8 and the marks file NRV17.MRK.
#pragma once

#include <cstdint>

#include "sim/run.h"
#include "sim/state.h"

namespace norvane {

void setMark(Run& run);
// The mark 1..8 that a function key's scan code names (F1..F8), or 0 for any other code.
int markOfKey(std::uint8_t code);
void recallMark(Run& run, int k);
// The seven values of a mark put into the flight, as a recall or a loaded file does.
void putSituation(SimulationState& state, const Mark& mark);
void saveMarks(Run& run);
void loadMarks(Run& run);

}  // namespace norvane
