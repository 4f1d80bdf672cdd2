// The arrival on an approach chart's plan view: the procedure turn's barb on its manoeuvring
// side, the hold in lieu of it, the DME arc; what the plan view must reach to hold them, and the
// chart's note that says them in words.
#pragma once

#include <string>

#include "grading/arrival.h"
#include "grading/exercise.h"
#include "grading/grade.h"
#include "sim/run.h"
#include "training/map_view.h"

namespace norvane::training {

// The points the plan view must take in beside the approach; none for vectors.
grading::Polyline arrivalChartReach(const grading::Exercise& exercise,
                                    const grading::ApproachLeg& leg);

// Drawn on the plan view in `view`.
void drawArrivalOnChart(Run& run, const MapView& view, const grading::Exercise& exercise,
                        const grading::ApproachLeg& leg);

// "Procedure turn north side, within 10 nm of FAF D6.1"; empty for vectors.
std::string arrivalChartNote(const grading::Arrival& arrival, const grading::ApproachLeg& leg,
                             const std::string& fixName);

}  // namespace norvane::training
