// The exercises that ask a question: orientation (the radial found, then the flight to the
// station) and time and distance (the minutes to the station).
#include <cmath>
#include <numbers>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

std::optional<Answer> firstAnswer(const Track& track) {
  if (track.answers.empty()) return std::nullopt;
  return track.answers.front();
}

}  // namespace

Assessment assessOrientation(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position station = taskStation(exercise).place;
  const std::optional<Answer> answer = firstAnswer(track);
  Assessment result;
  std::optional<double> radialError;
  std::optional<double> answerTime;
  Tracking tracking;
  if (answer && !samples.empty()) {
    const Position place = positionAt(samples, answer->time);
    const double radial = bearingTo(station, place);
    radialError = std::abs(angleDifference(answer->value, radial));
    answerTime = answer->time;
    result.events.push_back({EventKind::Answered, answer->time, place});
    // Then to the station, on the course the pilot turned onto: the bearing to the station
    // where the turn toward it ended.
    const std::size_t answered = indexAt(samples, answer->time);
    const double turningRate = limitFor(Limit::TurningRate, standard).value;
    const double window = limitFor(Limit::JoinWindow, standard).value;
    std::size_t from = answered;
    while (from < samples.size() &&
           !(std::abs(samples[from].turnRate) < turningRate &&
             std::abs(angleDifference(bearingTo(samples[from].position, station),
                                      samples[from].heading)) <= window))
      ++from;
    const Position turned = from < samples.size() ? samples[from].position : place;
    const double course = bearingTo(turned, station);
    const StandardsRow& tolerance = courseTolerance(StationKind::VorDme, standard);
    const double cone = limitFor(Limit::StationCone, standard).value;
    tracking = analyseTracking(
        samples, from, samples.size(),
        [&](const TrackSample& sample) -> std::optional<double> {
          if (distanceBetween(sample.position, station) < cone) return std::nullopt;
          return angularDeviation(sample.position, station, course);
        },
        {tolerance.value, limitFor(Limit::EstablishedAfter, standard).value,
         limitFor(Limit::Overshoot, standard).value},
        course);
    if (tracking.established) {
      const TrackSample& established = samples[*tracking.established];
      result.events.push_back({EventKind::Established, established.time, established.position});
    }
    const std::optional<Crossing> passage = firstCrossing(
        samples, answered, station, [&](const TrackSample&) { return course; },
        limitFor(Limit::PassageRadius, standard).value);
    if (passage) {
      result.events.push_back({EventKind::StationPassage, passage->time, passage->place});
      result.done = true;
    }
    result.ideal =
        courseLine(station, course, distanceBetween(turned, station), 1.0, tolerance.value);
  }
  result.criteria.push_back(atMost("Radial found: error", radialError, "no answer",
                                   limitFor(Limit::RadialFound, standard)));
  result.criteria.push_back(atMost("Time to find the radial", answerTime, "no answer",
                                   limitFor(Limit::OrientationTime, standard)));
  const std::string never = answer ? "never established" : "no answer";
  result.criteria.push_back(atMost("Largest deviation to the station after established",
                                   tracking.largestAfterEstablished, never,
                                   courseTolerance(StationKind::VorDme, standard)));
  result.criteria.push_back(atLeast("Time within tolerance after established",
                                    tracking.percentWithinAfterEstablished, never,
                                    limitFor(Limit::TimeInTolerance, standard)));
  return result;
}

Assessment assessTimeDistance(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position station = taskStation(exercise).place;
  const std::optional<Answer> answer = firstAnswer(track);
  Assessment result;
  std::optional<double> minutes;
  double trueMinutes = 0;
  std::optional<double> headingOff;
  if (answer && !samples.empty()) {
    const Position place = positionAt(samples, answer->time);
    const TrackSample& then = samples[std::min(indexAt(samples, answer->time), samples.size() - 1)];
    // The time to the station turning to it now, at the airspeed and in the wind of then.
    const double track = bearingTo(place, station);
    const Position velocity = groundVelocity(
        headingForTrack(track, then.airspeed, then.wind).value_or(track), then.airspeed, then.wind);
    const double groundspeed = std::hypot(velocity.x, velocity.y);
    if (groundspeed > 0) {
      minutes = answer->value;
      trueMinutes = 60.0 * distanceBetween(place, station) / groundspeed;
    }
    headingOff = 0.0;
    for (std::size_t i = 0; i < samples.size() && samples[i].time <= answer->time; ++i)
      headingOff = std::max(*headingOff,
                            std::abs(angleDifference(samples[i].heading, exercise.startHeading)));
    result.events.push_back({EventKind::Answered, answer->time, place});
    result.done = true;
  }
  StandardsRow share = limitFor(Limit::TimeDistanceAnswer, standard);
  share.value = trueMinutes * share.value / 100.0;
  share.unit = "min";
  result.criteria.push_back(near("Minutes to the station", minutes,
                                 answer ? "no groundspeed" : "no answer", trueMinutes, share));
  result.criteria.push_back(atMost("Heading held while timing", headingOff, "no answer",
                                   limitFor(Limit::Heading, standard)));
  // The leg over which the bearing changes by the angle timed, and the bearings at its ends.
  const double startDistance = distanceBetween(exercise.startPlace, station);
  const double timed = limitFor(Limit::TimedBearingChange, standard).value;
  const Position timedEnd = moved(exercise.startPlace, exercise.startHeading,
                                  startDistance * std::tan(timed * std::numbers::pi / 180.0));
  result.ideal.path.push_back({exercise.startPlace, timedEnd});
  result.ideal.band.push_back({station, exercise.startPlace});
  result.ideal.band.push_back({station, timedEnd});
  return result;
}

}  // namespace norvane::grading
