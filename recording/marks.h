// Marks F1-F8 and the marks file NRV17.MRK.
#pragma once

#include "core/run.h"

namespace norvane {

void setMark(Run& run);
void recallMark(Run& run, int k);
// The seven values of a mark put into the flight, as a recall or a loaded file does.
void putSituation(SimulationState& state, const Mark& mark);
void saveMarks(Run& run);
void loadMarks(Run& run);

}  // namespace norvane
