// The grading of each exercise type: its criteria, events, ideal path and whether its task is
// done, worked out together in one pass over the track.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "grading/task_watch.h"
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
std::unique_ptr<TaskWatch> watchCourse(const Exercise& exercise, Standard standard);

Assessment assessHold(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedHold(const Exercise& exercise, Standard standard);
std::unique_ptr<TaskWatch> watchHold(const Exercise& exercise, Standard standard);

Assessment assessArc(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedArc(const Exercise& exercise, Standard standard);
std::unique_ptr<TaskWatch> watchArc(const Exercise& exercise, Standard standard);

Assessment assessOrientation(const Exercise& exercise, Standard standard, const Track& track);
std::unique_ptr<TaskWatch> watchOrientation(const Exercise& exercise, Standard standard);
Assessment assessIls(const Exercise& exercise, Standard standard, const Track& track);
std::unique_ptr<TaskWatch> watchIls(const Exercise& exercise, Standard standard);
IdealPath plannedIls(const Exercise& exercise, Standard standard);

// Altitude and descent: a level-off, a descent at a rate, a fix crossed at an altitude.
Assessment assessAltitude(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedAltitude(const Exercise& exercise, Standard standard);
// An approach's arrival other than vectors: the criteria of its course reversal (or hold entry,
// or arc), where the approach itself takes over, and when the aircraft was back over the fix
// inbound. `off` is the deviation from the final approach course, unsigned, in the unit of
// `tolerance`; the approach judges the rest from `approachFrom` on.
struct ApproachCourse {
  ApproachLeg leg;
  std::function<double(const TrackSample&)> off;
  const StandardsRow* tolerance = nullptr;
};
struct ArrivalAssessment {
  std::vector<Criterion> criteria;
  std::vector<Event> events;
  std::size_t approachFrom = 0;
  std::optional<std::size_t> fixInbound;
};
ArrivalAssessment assessArrival(const Exercise& exercise, const Arrival& arrival, Standard standard,
                                const Track& track, const ApproachCourse& course);
// Never below the procedure altitude over samples [0, end).
Criterion procedureAltitudeCriterion(Standard standard, const Samples& samples, std::size_t end,
                                     double altitudeFeet);
// The arrival's ideal path: the taught procedure turn and its distance, the hold, the arc.
IdealPath plannedArrival(const Exercise& exercise, const Arrival& arrival, const ApproachLeg& leg,
                         Standard standard);
Assessment assessNonPrecision(const Exercise& exercise, Standard standard, const Track& track);
IdealPath plannedNonPrecision(const Exercise& exercise, Standard standard);

Assessment assessTimeDistance(const Exercise& exercise, Standard standard, const Track& track);
std::unique_ptr<TaskWatch> watchTimeDistance(const Exercise& exercise, Standard standard);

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
