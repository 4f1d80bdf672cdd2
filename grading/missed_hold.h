// The missed approach into the hold, for any approach: from the MAP or the DA, the climb straight
// ahead to 500 ft above the minimums, then the turn direct to the holding fix (a VOR/DME of its
// own, the exercise's last station) climbing to the intercept altitude, and the hold there on
// the course the missed approach arrives on, right turns: entered and flown once round, graded
// as the hold exercise grades a hold.
#pragma once

#include <optional>
#include <string>

#include "grading/assessment.h"
#include "grading/exercise.h"
#include "grading/seeded_draws.h"
#include "grading/track.h"
#include "grading/track_analysis.h"

namespace norvane::grading {

// The holding fix stands this far from the threshold, this far either side of the runway's
// direction.
inline constexpr double kHoldingFixNm = 6;
inline constexpr double kHoldingFixOffDegrees = 60;
// What flying there and once round the hold adds to the exercise, for its time limit.
inline constexpr double kMissedHoldSeconds = 900;

// Where the climb straight ahead ends and the turn to the fix begins: the DA or the MDA and the
// climb that ends a missed approach straight ahead.
double missedTurnAltitude(const Exercise& exercise);

// Where the missed approach's climb began: the first climb from `from` on that goes on to the
// turn altitude.
std::optional<std::size_t> missedHoldClimb(const Exercise& exercise, const Samples& samples,
                                           std::size_t from);

// Adds the holding fix beyond `threshold` (its side drawn) and the hold on it to `exercise`.
void placeMissedHold(Exercise& exercise, SeededDraws& draws, Position threshold);

// "Climb straight ahead to 1000 ft, then turn right direct to KARNO VOR/DME ..."
std::string missedHoldSentence(const Exercise& exercise);

// The hold the missed approach ends in, as a hold exercise of its own.
Exercise missedApproachHold(const Exercise& exercise);

// The hold's pattern and airspace added to an approach's planned path, where it has one.
void addPlannedHold(const Exercise& exercise, Standard standard, IdealPath& ideal);

// The missed approach from the sample where its climb began: the altitude it climbs to and
// keeps, the heading to the holding fix after the turn, and the hold's own criteria and events;
// done once round the hold.
void assessMissedHold(const Exercise& exercise, Standard standard, const Track& track,
                      std::size_t climb, Assessment& result);

}  // namespace norvane::grading
