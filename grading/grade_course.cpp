// Intercepting and tracking a VOR radial or an NDB bearing, and homing to an NDB.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/task_watch.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// The band's edge reaches as far from the station as the course line does.
Position bandPoint(Position station, double direction, double reach, double tolerance) {
  // The edge leaves the station at an angle to the course, so its length is divided by the cosine
  // of that angle to make its distance measured along the course equal `reach`. With a reach of 10
  // and a tolerance of 10 degrees the edge is about 10.15 long. The tolerance must stay below 90
  // degrees, where the cosine falls to zero.
  return moved(station, direction, reach / std::cos(tolerance * std::numbers::pi / 180.0));
}

// What each sample of a course exercise is judged against, shared by its assessment and by the
// watch that follows its flight.
struct CourseJudging {
  CourseJudging(const Exercise& exercise, Standard standard)
      : station(taskStation(exercise).place),
        homing(exercise.course.homing),
        course(homing ? 0.0 : trackedCourse(exercise)),
        // Inbound the station is passed where the track crosses the line through it square to
        // the course; homing, square to the heading flown then.
        inbound(homing || exercise.course.sense == CourseSense::To),
        cone(limitFor(Limit::StationCone, standard).value),
        nearStation(limitFor(Limit::NearStation, standard).value),
        passageRadius(limitFor(Limit::PassageRadius, standard).value),
        finishAfter(limitFor(Limit::EstablishedToFinish, standard).value),
        limits(trackingLimits(courseTolerance(exercise.stationKind, standard).value, standard,
                              station)) {}

  // An empty result means the sample is not judged, which differs from a deviation of zero. The
  // cone test comes first, so it applies to homing and to a tracked course alike.
  std::optional<double> deviation(const TrackSample& sample) const {
    if (distanceBetween(sample.position, station) < cone) return std::nullopt;
    if (homing) return judgedHomingDeviation(sample.position, sample.heading, station, nearStation);
    return judgedCourseDeviation(sample.position, station, course, nearStation);
  }
  // Homing has no fixed course, and `course` is then only a 0.0 filler, so the heading of the
  // given sample stands in for it.
  double passageCourse(const TrackSample& sample) const { return homing ? sample.heading : course; }

  // Homing ends at the station; a course once established for long enough (and inbound, past
  // the station).
  bool done(const Samples& samples, bool passed, std::optional<std::size_t> established) const {
    // How long the needle was held plays no part in ending a homing exercise, so `established` may
    // be empty here.
    if (homing) return passed;
    // This return also guards the next line, which dereferences `established`.
    if (!established || (inbound && !passed)) return false;
    // The time runs from the establishing sample, not from the passage, so an inbound flight
    // established early enough is done as soon as it passes the station.
    return samples.back().time - samples[*established].time >= finishAfter;
  }

  // Members are initialised in the order declared here, whatever the order of the constructor's
  // list. `station` and `homing` must stay ahead of `course`, `inbound` and `limits`, which are
  // worked out from them.
  Position station;
  bool homing;
  double course;
  bool inbound;
  double cone;
  double nearStation;
  double passageRadius;
  double finishAfter;
  TrackingLimits limits;
};

// The course's task followed sample by sample: the run that establishes, and the passage.
class CourseWatch final : public SampleTaskWatch {
 public:
  CourseWatch(const Exercise& exercise, Standard standard)
      : judging_(exercise, standard), run_(judging_.limits) {}

 private:
  void look(const Samples& samples, std::size_t index) override {
    // The first sample has no predecessor to form a crossing with. Once set, `passed_` stays set
    // and the search stops, so a later crossing changes nothing.
    if (judging_.inbound && !passed_ && index > 0) {
      passed_ = crossingBefore(samples, index, judging_.station,
                               judging_.passageCourse(samples[index - 1]), judging_.passageRadius)
                    .has_value();
    }
    // Samples inside the cone are handed over too, with an empty deviation, so the run sees every
    // index in turn. Homing skips this because its end depends on the passage alone.
    if (!judging_.homing) run_.take(samples[index], index, judging_.deviation(samples[index]));
  }
  bool doneSoFar(const Track& track) const override {
    return judging_.done(track.samples, passed_, run_.established());
  }

  // This must be declared before `run_`, whose constructor reads the limits held here.
  CourseJudging judging_;
  EstablishingRun run_;
  bool passed_ = false;
};

// The way the aircraft went along the course line: from where it was first within tolerance
// of it (or from the start, when it never was) to where the flight ended. Flying the
// reciprocal keeps the needle centred, but goes the wrong way.
Criterion directionCriterion(const Exercise& exercise, Standard standard, const Samples& samples,
                             const Tracking& tracking) {
  const double course = trackedCourse(exercise);
  const bool toward = exercise.course.sense == CourseSense::To;
  Criterion criterion =
      criterionOf(toward ? CriterionId::DirectionToward : CriterionId::DirectionAway, standard,
                  limitFor(Limit::DirectionMadeGood, standard).source);
  const double window = limitFor(Limit::DirectionMadeGood, standard).value;
  // The track must hold at least one sample, since both this index and `back()` below are used
  // unchecked.
  const std::size_t from = tracking.established.value_or(0);
  criterion.limitText = toward ? "toward the station" : "away from the station";
  const Position begin = samples[from].position;
  const Position last = samples.back().position;
  // Two equal positions have no bearing between them, so the criterion goes back without a value
  // or a unit.
  if (distanceBetween(begin, last) == 0) {
    criterion.valueText = "not flown";
    return criterion;
  }
  // Only the straight line between the two positions counts, not the path flown between them. It
  // is compared with the course rather than with the station's place, so an inbound flight that
  // carries on past the station still agrees. On course 090, ending due east of the beginning
  // gives 0 degrees off, and ending due west gives 180.
  const double off = std::abs(angleDifference(bearingTo(begin, last), course));
  criterion.value = off;
  criterion.unit = "deg";
  criterion.passed = off <= window;
  criterion.valueText =
      criterion.passed ? criterion.limitText : (toward ? "away from it" : "toward it");
  return criterion;
}

Criterion passageCriterion(Standard standard, const std::optional<Crossing>& passage) {
  Criterion criterion = criterionOf(CriterionId::StationPassage, standard,
                                    limitFor(Limit::PassageRadius, standard).source);
  criterion.limitText =
      "passed within " + shortNumber(limitFor(Limit::PassageRadius, standard).value) + " nm";
  // The crossing was searched for with this same radius, so finding one is already the whole test.
  criterion.passed = passage.has_value();
  if (passage) {
    criterion.value = passage->time;
    char text[32];
    // Fractions of a second are cut off, not rounded: 125.9 seconds reads "at 2:05".
    std::snprintf(text, sizeof text, "at %d:%02d", static_cast<int>(passage->time) / 60,
                  static_cast<int>(passage->time) % 60);
    criterion.valueText = text;
  } else {
    criterion.valueText = "not passed";
  }
  return criterion;
}

}  // namespace

std::unique_ptr<TaskWatch> watchCourse(const Exercise& exercise, Standard standard) {
  return std::make_unique<CourseWatch>(exercise, standard);
}

// `before` and `after` are distances from the station, back along the approach side and onward
// along the course. Either may be 0.
IdealPath courseLine(Position station, double course, double before, double after,
                     double tolerance) {
  IdealPath ideal;
  ideal.path.push_back({moved(station, course + 180.0, before), moved(station, course, after)});
  for (const double side : {1.0, -1.0}) {
    Polyline edge;
    // Subtracting the signed tolerance here and adding it beyond the station keeps an edge on one
    // side of the course throughout. For course 090, tolerance 10 and side +1, the points lie on
    // bearings 260 and 100, both to the south. With nothing before the station the edge simply
    // starts there.
    if (before > 0)
      edge.push_back(bandPoint(station, course + 180.0 - side * tolerance, before, tolerance));
    edge.push_back(station);
    edge.push_back(bandPoint(station, course + side * tolerance, after, tolerance));
    ideal.band.push_back(edge);
  }
  return ideal;
}

TrackingLimits trackingLimits(double tolerance, Standard standard, Position station) {
  // These values are matched to the fields by position, so their order must follow the declaration
  // of `TrackingLimits`. The caller gets its own copy, which lets the hold replace
  // `establishOutside` for its inbound leg.
  return {tolerance, limitFor(Limit::EstablishedAfter, standard).value,
          limitFor(Limit::Overshoot, standard).value, station,
          limitFor(Limit::NearStation, standard).value};
}

// The whole row is returned, not just the number, because the deviation criteria are built from
// it. Kinds other than `Ndb` are given the VOR limit.
const StandardsRow& courseTolerance(StationKind kind, Standard standard) {
  return limitFor(kind == StationKind::Ndb ? Limit::NdbBearing : Limit::VorCourse, standard);
}

IdealPath plannedCourse(const Exercise& exercise, Standard standard) {
  const Position station = taskStation(exercise).place;
  const double tolerance = courseTolerance(exercise.stationKind, standard).value;
  const double startDistance = distanceBetween(exercise.startPlace, station);
  // Homing has no published line to follow, so the ideal is the direct line from the start, ending
  // at the station.
  if (exercise.course.homing) {
    return courseLine(station, bearingTo(exercise.startPlace, station), startDistance, 0,
                      tolerance);
  }
  const double course = trackedCourse(exercise);
  // Knots divided by 60 give miles per minute, so 120 knots makes this 6 nm. Wind is left out.
  const double beyond = exercise.startAirspeed / 60.0 * 3.0;  // three minutes past the start
  // Inbound, the line begins a mile farther out than the start and `beyond` is measured from the
  // station. Outbound, it begins at the station, so the start distance is added to `beyond`.
  if (exercise.course.sense == CourseSense::To)
    return courseLine(station, course, startDistance + 1.0, beyond, tolerance);
  return courseLine(station, course, 0, startDistance + beyond, tolerance);
}

Assessment assessCourse(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const CourseJudging judging(exercise, standard);
  const bool homing = judging.homing;
  const double course = judging.course;
  const bool inbound = judging.inbound;
  const StandardsRow& tolerance = courseTolerance(exercise.stationKind, standard);
  const Deviation deviation = [&](const TrackSample& sample) { return judging.deviation(sample); };

  // The passage has to be found before the tracking is analysed, because its index is passed to
  // that analysis. It stays empty for an outbound course, which then gets neither a passage
  // criterion nor a passage event.
  std::optional<Crossing> passage;
  if (inbound) {
    passage = firstCrossing(
        samples, 0, judging.station,
        [&](const TrackSample& sample) { return judging.passageCourse(sample); },
        judging.passageRadius);
  }

  const TrackingLimits limits = judging.limits;
  // Without a passage, the last argument is the sample count, one past the final index. Homing
  // passes no course.
  const Tracking tracking = analyseTracking(samples, 0, samples.size(), deviation, limits,
                                            homing ? std::nullopt : std::optional<double>(course),
                                            passage ? passage->index : samples.size());

  Assessment result;
  const std::string never = "never established";
  // Intercept angle and overshoot are relative to a course line, which homing does not have.
  if (!homing) {
    result.criteria.push_back(between(CriterionId::InterceptAngle, standard,
                                      tracking.interceptAngle, "never intercepted",
                                      limitFor(Limit::InterceptAngleLeast, standard),
                                      limitFor(Limit::InterceptAngleMost, standard)));
    result.criteria.push_back(atMost(CriterionId::Overshoot, standard, tracking.overshoot, "",
                                     limitFor(Limit::Overshoot, standard)));
    if (tracking.overshootAt) {
      const TrackSample& at = samples[*tracking.overshootAt];
      result.events.push_back({EventKind::OvershootPeak, at.time, at.position});
    }
  }
  // This stays empty when the flight never established, and the criterion then shows the `never`
  // text in place of a time.
  std::optional<double> establishedAfter;
  if (tracking.established) {
    const TrackSample& established = samples[*tracking.established];
    establishedAfter = established.time;  // flight seconds since the exercise began
    result.events.push_back({EventKind::Established, established.time, established.position});
  }
  result.criteria.push_back(atMost(CriterionId::TimeToEstablish, standard, establishedAfter, never,
                                   limitFor(Limit::EstablishWithin, standard)));
  result.criteria.push_back(
      atMost(homing ? CriterionId::LargestNeedleDeviation : CriterionId::LargestDeviation, standard,
             tracking.largestAfterEstablished, never, tolerance));
  if (tracking.largestAt) {
    const TrackSample& at = samples[*tracking.largestAt];
    result.events.push_back({EventKind::Largest, at.time, at.position});
  }
  result.criteria.push_back(atLeast(CriterionId::TimeWithinTolerance, standard,
                                    tracking.percentWithinAfterEstablished, never,
                                    limitFor(Limit::TimeInTolerance, standard)));
  if (!homing) result.criteria.push_back(directionCriterion(exercise, standard, samples, tracking));
  if (inbound) result.criteria.push_back(passageCriterion(standard, passage));
  if (passage) result.events.push_back({EventKind::StationPassage, passage->time, passage->place});

  // The criteria above are filled in whether or not the task was completed; this flag alone tells
  // the two cases apart.
  result.done = judging.done(samples, passage.has_value(), tracking.established);
  result.ideal = plannedCourse(exercise, standard);
  return result;
}

}  // namespace norvane::grading
