// The N command: the next of the three NDBs becomes the station of every radio instrument.
#pragma once

#include "sim/run.h"

namespace norvane {

void selectNextNdb(Run& run);

}  // namespace norvane
