// The clearance before the flight: what to fly, the stations, the wind, the standard and the
// code; ENTER flies it, ESC goes back.
#pragma once

#include "grading/exercise.h"
#include "grading/standards.h"
#include "sim/run.h"
#include "training/trainer_panel.h"

namespace norvane::training {

// True to fly, false to go back to the menu.
bool showClearance(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                   AdfCard card);

}  // namespace norvane::training
