// The ILS from radar vectors: a heading and the intercept altitude to join the localizer, the
// glideslope captured from below and flown down to the DA, where the runway is in sight or the
// missed approach is begun. The runway's threshold is the ILS's station, whose DME reads the
// distance to it.
#pragma once

#include <optional>
#include <string>

#include "grading/approach_arrival.h"
#include "grading/arrival.h"
#include "grading/exercise_type.h"
#include "grading/ils_geometry.h"
#include "grading/track.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kIlsApproachType;

// The decision altitude, the threshold being at sea level.
inline constexpr double kDecisionAltitudeFeet = 200;

// The runway's number: its final approach course in tens of degrees, rounded.
int runwayNumber(const Exercise& exercise);

// The runway of the exercise and its ILS.
Ils runwayIls(const Exercise& exercise);

// The final approach fix, where the glideslope meets the intercept altitude: its DME distance
// from the threshold and its name on the chart ("FAF D6.1").
double finalFixNm(const Ils& ils);
std::string finalFixName(const Exercise& exercise);

// What an arrival other than vectors is flown from: the final approach fix, the ILS's DME, the
// final approach course, the intercept altitude.
ApproachLeg ilsLeg(const Exercise& exercise);

inline constexpr double kPercent = 100;
// The needles' deflections as the grading judges them, in percent of full scale: the
// localizer's either side (unsigned), the glideslope's positive above the path.
double localizerShare(const Ils& ils, const TrackSample& sample);
double glideslopeShare(const Ils& ils, const TrackSample& sample);

// The ILS that `station` sends, if it is one.
std::optional<Ils> stationIls(const Exercise& exercise, const Station& station);

}  // namespace norvane::grading
