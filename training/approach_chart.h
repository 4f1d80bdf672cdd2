// The approach's chart, shown from its clearance: the plan view (the final approach course, the
// fixes with their names, the runway, the missed approach track) and the profile (the intercept
// altitude, the final approach fix, an ILS's glideslope and DA or a non-precision approach's
// step-down and MDA to its MAP), the MAP by time's table, the missed approach instructions.
#pragma once

#include "grading/exercise.h"
#include "sim/run.h"

namespace norvane::training {

// Whether the exercise has a chart to show.
bool hasApproachChart(const grading::Exercise& exercise);

// Draws the chart over the whole screen; the caller waits for the key back.
void drawApproachChart(Run& run, const grading::Exercise& exercise);

}  // namespace norvane::training
