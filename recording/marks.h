// Marks F1-F8 and the marks file NRV17.MRK.
#pragma once

#include "core/run.h"

namespace norvane {

void setMark(Run& run);
void recallMark(Run& run, int k);
void saveMarks(Run& run);
void loadMarks(Run& run);

}  // namespace norvane
