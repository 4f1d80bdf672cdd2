// Intercepting and tracking a VOR radial or an NDB bearing, and homing to an NDB.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// The band's edge reaches as far from the station as the course line does.
Position bandPoint(Position station, double direction, double reach, double tolerance) {
  return moved(station, direction, reach / std::cos(tolerance * std::numbers::pi / 180.0));
}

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
  const std::size_t from = tracking.established.value_or(0);
  criterion.limitText = toward ? "toward the station" : "away from the station";
  const Position begin = samples[from].position;
  const Position last = samples.back().position;
  if (distanceBetween(begin, last) == 0) {
    criterion.valueText = "not flown";
    return criterion;
  }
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
  criterion.passed = passage.has_value();
  if (passage) {
    criterion.value = passage->time;
    char text[32];
    std::snprintf(text, sizeof text, "at %d:%02d", static_cast<int>(passage->time) / 60,
                  static_cast<int>(passage->time) % 60);
    criterion.valueText = text;
  } else {
    criterion.valueText = "not passed";
  }
  return criterion;
}

}  // namespace

IdealPath courseLine(Position station, double course, double before, double after,
                     double tolerance) {
  IdealPath ideal;
  ideal.path.push_back({moved(station, course + 180.0, before), moved(station, course, after)});
  for (const double side : {1.0, -1.0}) {
    Polyline edge;
    if (before > 0)
      edge.push_back(bandPoint(station, course + 180.0 - side * tolerance, before, tolerance));
    edge.push_back(station);
    edge.push_back(bandPoint(station, course + side * tolerance, after, tolerance));
    ideal.band.push_back(edge);
  }
  return ideal;
}

TrackingLimits trackingLimits(double tolerance, Standard standard, Position station) {
  return {tolerance, limitFor(Limit::EstablishedAfter, standard).value,
          limitFor(Limit::Overshoot, standard).value, station,
          limitFor(Limit::NearStation, standard).value};
}

const StandardsRow& courseTolerance(StationKind kind, Standard standard) {
  return limitFor(kind == StationKind::Ndb ? Limit::NdbBearing : Limit::VorCourse, standard);
}

IdealPath plannedCourse(const Exercise& exercise, Standard standard) {
  const Position station = taskStation(exercise).place;
  const double tolerance = courseTolerance(exercise.stationKind, standard).value;
  const double startDistance = distanceBetween(exercise.startPlace, station);
  if (exercise.course.homing) {
    return courseLine(station, bearingTo(exercise.startPlace, station), startDistance, 0,
                      tolerance);
  }
  const double course = trackedCourse(exercise);
  const double beyond = exercise.startAirspeed / 60.0 * 3.0;  // three minutes past the start
  if (exercise.course.sense == CourseSense::To)
    return courseLine(station, course, startDistance + 1.0, beyond, tolerance);
  return courseLine(station, course, 0, startDistance + beyond, tolerance);
}

Assessment assessCourse(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position station = taskStation(exercise).place;
  const bool homing = exercise.course.homing;
  const double course = homing ? 0.0 : trackedCourse(exercise);
  const double cone = limitFor(Limit::StationCone, standard).value;
  const double nearStation = limitFor(Limit::NearStation, standard).value;
  const StandardsRow& tolerance = courseTolerance(exercise.stationKind, standard);
  const Deviation deviation = [&](const TrackSample& sample) -> std::optional<double> {
    if (distanceBetween(sample.position, station) < cone) return std::nullopt;
    if (homing) return judgedHomingDeviation(sample.position, sample.heading, station, nearStation);
    return judgedCourseDeviation(sample.position, station, course, nearStation);
  };

  // Inbound the station is passed where the track crosses the line through it square to the
  // course; homing, square to the heading flown then.
  const bool inbound = homing || exercise.course.sense == CourseSense::To;
  std::optional<Crossing> passage;
  if (inbound) {
    passage = firstCrossing(
        samples, 0, station,
        [&](const TrackSample& sample) { return homing ? sample.heading : course; },
        limitFor(Limit::PassageRadius, standard).value);
  }

  const TrackingLimits limits = trackingLimits(tolerance.value, standard, station);
  const Tracking tracking = analyseTracking(samples, 0, samples.size(), deviation, limits,
                                            homing ? std::nullopt : std::optional<double>(course),
                                            passage ? passage->index : samples.size());

  Assessment result;
  const std::string never = "never established";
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

  if (homing) {
    result.done = passage.has_value();
  } else if (tracking.established && (!inbound || passage)) {
    result.done = samples.back().time - samples[*tracking.established].time >=
                  limitFor(Limit::EstablishedToFinish, standard).value;
  }
  result.ideal = plannedCourse(exercise, standard);
  return result;
}

}  // namespace norvane::grading
