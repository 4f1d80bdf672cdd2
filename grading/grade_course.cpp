// Intercepting and tracking a VOR radial or an NDB bearing, and homing to an NDB.
#include <cmath>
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
  const StandardsRow& tolerance = courseTolerance(exercise.stationKind, standard);
  const Deviation deviation = [&](const TrackSample& sample) -> std::optional<double> {
    if (distanceBetween(sample.position, station) < cone) return std::nullopt;
    if (homing) return angleDifference(bearingTo(sample.position, station), sample.heading);
    return angularDeviation(sample.position, station, course);
  };
  const TrackingLimits limits{tolerance.value, limitFor(Limit::EstablishedAfter, standard).value,
                              limitFor(Limit::Overshoot, standard).value};
  const Tracking tracking = analyseTracking(samples, 0, samples.size(), deviation, limits,
                                            homing ? std::nullopt : std::optional<double>(course));

  Assessment result;
  const std::string never = "never established";
  if (!homing) {
    result.criteria.push_back(between("Intercept angle", tracking.interceptAngle,
                                      "never intercepted",
                                      limitFor(Limit::InterceptAngleLeast, standard),
                                      limitFor(Limit::InterceptAngleMost, standard)));
    result.criteria.push_back(
        atMost("Overshoot", tracking.overshoot, "", limitFor(Limit::Overshoot, standard)));
  }
  std::optional<double> establishedAfter;
  if (tracking.established) {
    const TrackSample& established = samples[*tracking.established];
    establishedAfter = established.time;  // flight seconds since the exercise began
    result.events.push_back({EventKind::Established, established.time, established.position});
  }
  result.criteria.push_back(atMost("Time to establish", establishedAfter, never,
                                   limitFor(Limit::EstablishWithin, standard)));
  result.criteria.push_back(atMost(
      homing ? "Largest needle deviation after established" : "Largest deviation after established",
      tracking.largestAfterEstablished, never, tolerance));
  result.criteria.push_back(atLeast("Time within tolerance after established",
                                    tracking.percentWithinAfterEstablished, never,
                                    limitFor(Limit::TimeInTolerance, standard)));

  // Inbound the station is passed where the track crosses the line through it square to the
  // course; homing, square to the heading flown then.
  const bool inbound = homing || exercise.course.sense == CourseSense::To;
  std::optional<Crossing> passage;
  if (inbound) {
    passage = firstCrossing(
        samples, 0, station,
        [&](const TrackSample& sample) { return homing ? sample.heading : course; },
        limitFor(Limit::PassageRadius, standard).value);
    if (passage)
      result.events.push_back({EventKind::StationPassage, passage->time, passage->place});
  }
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
