// The start values of the whole simulation state, set just before the flight.
#pragma once

#include "sim/run.h"

namespace norvane {

void setStartValues(Run& run);

}  // namespace norvane
