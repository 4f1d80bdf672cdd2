// How an approach exercise arrives at its final course, apart from the approach itself: radar
// vectors, a heading at the intercept altitude that joins the final course at an angle some
// way out. The approach types place their start by it and say its clearance by it.
#pragma once

#include <string>

#include "grading/exercise.h"
#include "grading/seeded_draws.h"

namespace norvane::grading {

// The altitude the vectors are flown at, held until the glideslope or the final approach fix.
inline constexpr double kInterceptAltitudeFeet = 2000;
// The vectors join the final course this far from the threshold.
inline constexpr double kVectorsJoinNm = 10;

// Draws the vectors' side and places the start on them, at the intercept altitude, for the
// final course `exercise.approach.course` to `threshold`; the nm flown to the join.
double placeVectorsArrival(Exercise& exercise, SeededDraws& draws, Position threshold);

// "Fly heading 300, maintain 2000 ft until established on the localizer"
std::string vectorsClearance(const Exercise& exercise, const std::string& finalCourseName);

// "2000 ft"
std::string feetText(double altitude);

class CodeFields;
// The weather at the approach's minimums, its code's last word: INSIGHT (the runway in sight),
// MISSED (the missed approach straight ahead) or HOLD (the missed approach into the hold).
void readApproachWeather(CodeFields& fields, ApproachTask& task, const std::string& where);
std::string approachWeatherWord(const ApproachTask& task);

}  // namespace norvane::grading
