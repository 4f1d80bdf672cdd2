// The grading of each exercise type: its criteria, events, ideal path and whether its task is
// done, worked out together in one pass over the track.
#pragma once

#include <optional>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "grading/track.h"
#include "grading/track_analysis.h"

namespace norvane::grading {

struct Assessment {
  std::vector<Criterion> criteria;
  std::vector<Event> events;
  IdealPath ideal;
  bool done = false;
};

// VOR radials, NDB bearings and homing.
Assessment assessCourse(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedCourse(const Exercise& exercise, Standard standard);

Assessment assessHold(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedHold(const Exercise& exercise, Standard standard);

Assessment assessArc(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedArc(const Exercise& exercise, Standard standard);

Assessment assessOrientation(const Exercise& exercise, Standard standard, const Track& track);
Assessment assessIls(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedIls(const Exercise& exercise, Standard standard);

Assessment assessNonPrecision(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedNonPrecision(const Exercise& exercise, Standard standard);

Assessment assessTimeDistance(const Exercise& exercise, Standard standard, const Track& track);

// The course an orientation's flight to the station is judged on: the bearing of the station
// where the pilot's turn toward it ended; none before the answer and that turn.
std::optional<double> orientationCourse(const Exercise& exercise, Standard standard,
                                        const Track& track);

// A course line through `station` reaching `before` nm behind it and `after` nm ahead, with
// the edges of a band of `tolerance` degrees either side.
IdealPath courseLine(Position station, double course, double before, double after,
                     double tolerance);

// How a course to or from `station` is tracked under `standard`, with `tolerance` degrees.
TrackingLimits trackingLimits(double tolerance, Standard standard, Position station);

// The limit of deviation from a course flown on the station's own instrument: the VOR's
// course, or the ADF's bearing for an NDB.
const StandardsRow& courseTolerance(StationKind kind, Standard standard);

}  // namespace norvane::grading
