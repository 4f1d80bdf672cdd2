// Altitude and descent: the level-off found where the aircraft is level again near the altitude
// assigned, the altitude held from there, the overshoot past it on the way, the heading held,
// a descent's average rate, and a fix's altitude where the DME reads its distance.
#include <algorithm>
#include <cmath>

#include "grading/altitude_type.h"
#include "grading/assessment.h"
#include "grading/criteria.h"

namespace norvane::grading {
namespace {

void addEvent(Assessment& result, EventKind kind, const TrackSample& sample) {
  result.events.push_back({kind, sample.time, sample.position});
}

// The last criterion was measured at `sample`.
void measuredAt(Assessment& result, const TrackSample& sample) {
  result.criteria.back().measuredAt = sample.time;
}

// Where the fix is crossed: the first sample at or inside its distance, inbound.
std::size_t fixCrossing(const Exercise& exercise, const Samples& samples) {
  const Position station = taskStation(exercise).place;
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (distanceBetween(samples[i].position, station) <= exercise.altitude.distanceNm) return i;
  return samples.size();
}

}  // namespace

IdealPath plannedAltitude(const Exercise& exercise, Standard standard) {
  const AltitudeTask& task = exercise.altitude;
  if (task.manoeuvre == AltitudeManoeuvre::CrossFix) {
    const Position station = taskStation(exercise).place;
    return courseLine(station, task.radial + 180.0, distanceBetween(exercise.startPlace, station),
                      0, limitFor(Limit::VorCourse, standard).value);
  }
  // The heading flown from the start through the climb or descent and the level flight that
  // ends the exercise.
  const double rate =
      task.manoeuvre == AltitudeManoeuvre::Descent ? task.rate : kTaughtFeetPerMinute;
  const double seconds = std::abs(altitudeStartFeet(exercise) - task.altitude) / rate * 60 +
                         limitFor(Limit::LevelToFinish, standard).value;
  const double reach = exercise.startAirspeed * seconds / 3600;
  return courseLine(exercise.startPlace, exercise.startHeading, 0, reach,
                    limitFor(Limit::VectorHeading, standard).value);
}

Assessment assessAltitude(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const AltitudeTask& task = exercise.altitude;
  const double assigned = task.altitude;
  const double direction = altitudeDirection(exercise);
  const std::size_t end = samples.size();
  Assessment result;

  // The level-off: level again, near the altitude, after the climb or descent toward it began;
  // or at once where the track begins near it (the start is always further off, so that is a
  // take-over's track, handed over after the climb or descent).
  const double window = limitFor(Limit::LevelOffWindow, standard).value;
  std::size_t levelled = end;
  bool moving = end > 0 && std::abs(samples.front().altitude - assigned) <= window;
  for (std::size_t i = 0; i < end && levelled == end; ++i) {
    const TrackSample& s = samples[i];
    if (s.verticalSpeed * direction > 0) moving = true;
    if (moving && s.verticalSpeed == 0 && std::abs(s.altitude - assigned) <= window) levelled = i;
  }
  const bool crossesFix = task.manoeuvre == AltitudeManoeuvre::CrossFix;
  const std::size_t fix = crossesFix ? fixCrossing(exercise, samples) : end;
  // What is judged ends at the fix, where a fix's exercise ends.
  const std::size_t judgedEnd = crossesFix ? std::min(end, fix + 1) : end;
  if (levelled < judgedEnd) addEvent(result, EventKind::LevelOff, samples[levelled]);
  if (fix < end) addEvent(result, EventKind::FixCrossed, samples[fix]);

  if (crossesFix) {
    std::optional<double> atFix;
    if (fix < end) atFix = std::abs(samples[fix].altitude - assigned);
    result.criteria.push_back(atMost(CriterionId::FixAltitude, standard, atFix,
                                     "the fix never crossed",
                                     limitFor(Limit::AssignedAltitude, standard)));
    if (atFix) measuredAt(result, samples[fix]);
  } else {
    // The heading given, held throughout.
    std::optional<double> heading;
    std::size_t headingAt = 0;
    for (std::size_t i = 0; i < end; ++i) {
      const double off = std::abs(angleDifference(samples[i].heading, exercise.startHeading));
      if (!heading || off > *heading) {
        heading = off;
        headingAt = i;
      }
    }
    result.criteria.push_back(atMost(CriterionId::HeadingHeld, standard, heading, "nothing flown",
                                     limitFor(Limit::VectorHeading, standard)));
    if (heading) measuredAt(result, samples[headingAt]);
  }

  // Held from the level-off on; a fix's flight is judged so only where it levelled before it.
  if (!crossesFix || levelled < judgedEnd) {
    std::optional<double> held;
    std::size_t heldAt = levelled;
    for (std::size_t i = levelled; i < judgedEnd; ++i) {
      const double off = std::abs(samples[i].altitude - assigned);
      if (!held || off > *held) {
        held = off;
        heldAt = i;
      }
    }
    if (held) addEvent(result, EventKind::Largest, samples[heldAt]);
    result.criteria.push_back(
        atMost(CriterionId::LevelAltitude, standard, held,
               "never levelled off near " + std::to_string(task.altitude) + " ft",
               limitFor(Limit::AssignedAltitude, standard)));
    if (held) measuredAt(result, samples[heldAt]);
  }

  // Past the altitude on the way to it, the way the task climbs or descends.
  double overshoot = 0;
  std::size_t overshootAt = 0;
  for (std::size_t i = 0; i < judgedEnd; ++i) {
    const double past = direction * (samples[i].altitude - assigned);
    if (past > overshoot) {
      overshoot = past;
      overshootAt = i;
    }
  }
  result.criteria.push_back(atMost(CriterionId::LevelOffOvershoot, standard,
                                   end > 0 ? std::optional<double>(overshoot) : std::nullopt,
                                   "nothing flown", limitFor(Limit::LevelOffOvershoot, standard)));
  if (overshoot > 0) measuredAt(result, samples[overshootAt]);

  if (task.manoeuvre == AltitudeManoeuvre::Descent) {
    // The average rate from where the descent began to where it came within the altitude's
    // tolerance of the altitude assigned.
    const double within = limitFor(Limit::AssignedAltitude, standard).value;
    std::size_t began = end;
    for (std::size_t i = 0; i < end && began == end; ++i)
      if (samples[i].verticalSpeed < 0) began = i;
    std::size_t arrived = end;
    for (std::size_t i = began; i < end && arrived == end; ++i)
      if (samples[i].altitude - assigned <= within) arrived = i;
    std::optional<double> rate;
    if (began < end && arrived < end && samples[arrived].time > samples[began].time)
      rate = (samples[began].altitude - samples[arrived].altitude) /
             (samples[arrived].time - samples[began].time) * 60;
    result.criteria.push_back(near(CriterionId::DescentRate, standard, rate,
                                   "never descended to " + std::to_string(task.altitude) + " ft",
                                   task.rate, limitFor(Limit::DescentRateBand, standard)));
    if (rate) measuredAt(result, samples[arrived]);
  }

  const double finish = limitFor(Limit::LevelToFinish, standard).value;
  result.done = crossesFix
                    ? fix < end
                    : levelled < end && samples.back().time - samples[levelled].time >= finish;
  std::sort(result.events.begin(), result.events.end(),
            [](const Event& a, const Event& b) { return a.time < b.time; });
  result.ideal = plannedAltitude(exercise, standard);
  return result;
}

}  // namespace norvane::grading
