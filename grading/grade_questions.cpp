// The exercises that ask a question: orientation (the radial found, then the flight to the
// station) and time and distance (the minutes to the station).
#include <algorithm>
#include <cmath>
#include <cstdio>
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

std::string courseName(double course) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", displayDegrees(course));
  return text;
}

// Not turning, with the station within the join window of the nose: the turn toward it ended.
bool facingStation(const TrackSample& sample, Position station, Standard standard) {
  return std::abs(sample.turnRate) < limitFor(Limit::TurningRate, standard).value &&
         std::abs(angleDifference(bearingTo(sample.position, station), sample.heading)) <=
             limitFor(Limit::JoinWindow, standard).value;
}

std::size_t orientationCourseStart(const Samples& samples, std::size_t answered, Position station,
                                   Standard standard) {
  // The course to the station is the bearing to it where the turn toward it ended: the first
  // sample after the answer not turning with the station within the join window of the nose.
  std::size_t from = answered;
  while (from < samples.size() && !facingStation(samples[from], station, standard))
    ++from;
  return from;
}

// The bearing change timed: from the start to where the bearing of the station has changed by
// the angle the rule is taught for, or to the answer when that comes first.
struct TimedChange {
  double seconds = 0;
  double degrees = 0;
  double endTime = 0;
};

TimedChange timedChange(const Samples& samples, Position station, double answerTime, double timed) {
  const double first = bearingTo(samples.front().position, station);
  TimedChange change;
  for (std::size_t i = 1; i < samples.size() && samples[i - 1].time < answerTime; ++i) {
    const double before =
        std::abs(angleDifference(bearingTo(samples[i - 1].position, station), first));
    const double after = std::abs(angleDifference(bearingTo(samples[i].position, station), first));
    if (after >= timed && before < timed) {
      const double fraction = (timed - before) / (after - before);
      change.endTime = samples[i - 1].time + (samples[i].time - samples[i - 1].time) * fraction;
      change.degrees = timed;
      change.seconds = change.endTime - samples.front().time;
      if (change.endTime <= answerTime) return change;
    }
  }
  const Position place = positionAt(samples, answerTime);
  change.endTime = answerTime;
  change.degrees = std::abs(angleDifference(bearingTo(place, station), first));
  change.seconds = answerTime - samples.front().time;
  return change;
}

// Time and distance is done once the pilot has answered.
class AnsweredWatch final : public TaskWatch {
 public:
  bool done(const Track& track) override {
    return !track.answers.empty() && !track.samples.empty();
  }
};

// Orientation's task followed as it grows: nothing before the answer; after it, the course to
// the station (the bearing from where the answer was given until the turn toward the station
// ends, then from there) and the passage over the station on that course, looked for again from
// the answer on when the course is settled.
class OrientationWatch final : public TaskWatch {
 public:
  OrientationWatch(const Exercise& exercise, Standard standard)
      : station_(taskStation(exercise).place),
        standard_(standard),
        passageRadius_(limitFor(Limit::PassageRadius, standard).value) {}

  bool done(const Track& track) override {
    const Samples& samples = track.samples;
    if (track.answers.empty() || samples.empty()) return false;
    if (!answered_) {
      // The answer's place lies between the samples around it: none yet after it, none known.
      const double answerTime = track.answers.front().time;
      const std::size_t at = indexAt(samples, answerTime);
      if (at == samples.size()) return false;
      answered_ = at;
      course_ = bearingTo(positionAt(samples, answerTime), station_);
      turnNext_ = at;
      passageNext_ = std::max<std::size_t>(at, 1);
    }
    for (; !turned_ && turnNext_ < samples.size(); ++turnNext_) {
      if (!facingStation(samples[turnNext_], station_, standard_)) continue;
      turned_ = true;
      course_ = bearingTo(samples[turnNext_].position, station_);
      passed_ = false;
      passageNext_ = std::max<std::size_t>(*answered_, 1);
    }
    for (; !passed_ && passageNext_ < samples.size(); ++passageNext_)
      passed_ =
          crossingBefore(samples, passageNext_, station_, course_, passageRadius_).has_value();
    return passed_;
  }

 private:
  Position station_;
  Standard standard_;
  double passageRadius_;
  std::optional<std::size_t> answered_;  // the first sample at or after the answer
  double course_ = 0;
  bool turned_ = false;  // the turn toward the station ended, at the course's sample
  std::size_t turnNext_ = 0;
  bool passed_ = false;
  std::size_t passageNext_ = 0;
};

}  // namespace

std::unique_ptr<TaskWatch> watchOrientation(const Exercise& exercise, Standard standard) {
  return std::make_unique<OrientationWatch>(exercise, standard);
}

std::unique_ptr<TaskWatch> watchTimeDistance(const Exercise&, Standard) {
  return std::make_unique<AnsweredWatch>();
}

Assessment assessOrientation(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position station = taskStation(exercise).place;
  const std::optional<Answer> answer = firstAnswer(track);
  Assessment result;
  std::optional<double> radialError;
  std::optional<double> answerTime;
  std::optional<double> course;
  Tracking tracking;
  if (answer && !samples.empty()) {
    const Position place = positionAt(samples, answer->time);
    const double radial = bearingTo(station, place);
    radialError = std::abs(angleDifference(answer->value, radial));
    answerTime = answer->time;
    result.events.push_back({EventKind::Answered, answer->time, place});
    const std::size_t answered = indexAt(samples, answer->time);
    const std::size_t from = orientationCourseStart(samples, answered, station, standard);
    const Position turned = from < samples.size() ? samples[from].position : place;
    course = bearingTo(turned, station);
    const StandardsRow& tolerance = courseTolerance(StationKind::VorDme, standard);
    const double cone = limitFor(Limit::StationCone, standard).value;
    const double nearStation = limitFor(Limit::NearStation, standard).value;
    const std::optional<Crossing> passage = firstCrossing(
        samples, answered, station, [&](const TrackSample&) { return *course; },
        limitFor(Limit::PassageRadius, standard).value);
    tracking = analyseTracking(
        samples, from, samples.size(),
        [&](const TrackSample& sample) -> std::optional<double> {
          if (distanceBetween(sample.position, station) < cone) return std::nullopt;
          return judgedCourseDeviation(sample.position, station, *course, nearStation);
        },
        trackingLimits(tolerance.value, standard, station), course,
        passage ? passage->index : samples.size());
    if (tracking.established) {
      const TrackSample& established = samples[*tracking.established];
      result.events.push_back({EventKind::Established, established.time, established.position});
    }
    if (tracking.largestAt) {
      const TrackSample& at = samples[*tracking.largestAt];
      result.events.push_back({EventKind::Largest, at.time, at.position});
    }
    if (passage) {
      result.events.push_back({EventKind::StationPassage, passage->time, passage->place});
      result.done = true;
    }
    result.ideal =
        courseLine(station, *course, distanceBetween(turned, station), 1.0, tolerance.value);
  }
  result.criteria.push_back(atMost(CriterionId::RadialFound, standard, radialError, "no answer",
                                   limitFor(Limit::RadialFound, standard)));
  result.criteria.push_back(atMost(CriterionId::TimeToFindRadial, standard, answerTime, "no answer",
                                   limitFor(Limit::OrientationTime, standard)));
  const std::string never = answer ? "never established" : "no answer";
  Criterion toStation =
      atMost(CriterionId::DeviationToStation, standard, tracking.largestAfterEstablished, never,
             courseTolerance(StationKind::VorDme, standard));
  // The course judged is the pilot's own choice, so the debrief says which it was.
  if (course) toStation.limitText += " on " + courseName(*course);
  result.criteria.push_back(toStation);
  result.criteria.push_back(atLeast(CriterionId::TimeWithinTolerance, standard,
                                    tracking.percentWithinAfterEstablished, never,
                                    limitFor(Limit::TimeInTolerance, standard)));
  return result;
}

std::optional<double> orientationCourse(const Exercise& exercise, Standard standard,
                                        const Track& track) {
  const std::optional<Answer> answer = firstAnswer(track);
  if (!answer || track.samples.empty()) return std::nullopt;
  const Position station = taskStation(exercise).place;
  const std::size_t from = orientationCourseStart(
      track.samples, indexAt(track.samples, answer->time), station, standard);
  if (from >= track.samples.size()) return std::nullopt;
  return bearingTo(track.samples[from].position, station);
}

Assessment assessTimeDistance(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position station = taskStation(exercise).place;
  const std::optional<Answer> answer = firstAnswer(track);
  Assessment result;
  std::optional<double> minutes;
  double ruleMinutes = 0;
  std::optional<double> trueMinutes;
  std::optional<double> headingOff;
  std::string missing = "no answer";
  if (answer && !samples.empty()) {
    const Position place = positionAt(samples, answer->time);
    const double timed = limitFor(Limit::TimedBearingChange, standard).value;
    const TimedChange change = timedChange(samples, station, answer->time, timed);
    if (change.degrees > 0) {
      minutes = answer->value;
      ruleMinutes = change.seconds / change.degrees;
    } else {
      missing = "no bearing change";
    }
    // The true time to the station from where the timing ended, turning to it then, at the
    // airspeed and in the wind of then.
    const Position timedEnd = positionAt(samples, change.endTime);
    const TrackSample& then =
        samples[std::min(indexAt(samples, change.endTime), samples.size() - 1)];
    const double track = bearingTo(timedEnd, station);
    const Position velocity = groundVelocity(
        headingForTrack(track, then.airspeed, then.wind).value_or(track), then.airspeed, then.wind);
    const double groundspeed = std::hypot(velocity.x, velocity.y);
    if (groundspeed > 0) trueMinutes = 60.0 * distanceBetween(timedEnd, station) / groundspeed;
    headingOff = 0.0;
    for (std::size_t i = 0; i < samples.size() && samples[i].time <= answer->time; ++i)
      headingOff = std::max(*headingOff,
                            std::abs(angleDifference(samples[i].heading, exercise.startHeading)));
    result.events.push_back({EventKind::Answered, answer->time, place});
    result.done = true;
  }
  StandardsRow share = limitFor(Limit::TimeDistanceAnswer, standard);
  share.value = ruleMinutes * share.value / 100.0;
  share.unit = "min";
  result.criteria.push_back(
      near(CriterionId::MinutesToStation, standard, minutes, missing, ruleMinutes, share));
  Criterion information = criterionOf(CriterionId::TrueMinutes, standard, Source::Trainer);
  information.value = trueMinutes;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", trueMinutes.value_or(0));
  information.valueText = trueMinutes ? text : missing;
  information.limitText = "shown, not judged";
  information.unit = "min";
  information.passed = true;
  result.criteria.push_back(information);
  result.criteria.push_back(atMost(CriterionId::HeadingWhileTiming, standard, headingOff,
                                   "no answer", limitFor(Limit::Heading, standard)));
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
