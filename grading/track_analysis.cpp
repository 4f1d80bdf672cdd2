/*
 * Measures flown tracks: places at a given time, course crossings, how well a course was held,
 * turns and mean headings. The functions read samples by index and rely on them being in time
 * order; ranges run from a first index up to but not including an end, which is cut to the number
 * of samples where a range is given. Values between samples are interpolated in a straight line.
 * EstablishingRun carries its state from sample to sample, so a caller must feed it in order, as
 * analyseTracking does before measuring what follows establishment.
 */
#include "grading/track_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvane::grading {
namespace {

// The runner flies 100 passes a second; the samples' times are whole passes.
constexpr double kPassesPerSecondOfTrack = 100;

}  // namespace

// Times outside the track give its first or last position, and an empty track gives a default one.
// Between samples at 10 and 11 seconds, a time of 10.25 lies a quarter of the way along.
Position positionAt(const Samples& samples, double time) {
  if (samples.empty()) return {};
  const std::size_t after = indexAt(samples, time);
  if (after == 0) return samples.front().position;
  if (after >= samples.size()) return samples.back().position;
  const TrackSample& a = samples[after - 1];
  const TrackSample& b = samples[after];
  const double span = b.time - a.time;
  const double fraction = span > 0 ? (time - a.time) / span : 1.0;
  return {a.position.x + (b.position.x - a.position.x) * fraction,
          a.position.y + (b.position.y - a.position.y) * fraction};
}

// Looks at the leg from sample i - 1 to sample i, so i must be at least 1 and within the samples.
// A crossing farther than the radius from the point is rejected.
std::optional<Crossing> crossingBefore(const Samples& samples, std::size_t i, Position through,
                                       double course, double radius) {
  const TrackSample& a = samples[i - 1];
  const TrackSample& b = samples[i];
  const std::optional<double> fraction = crossingForward(a.position, b.position, through, course);
  if (!fraction) return std::nullopt;
  const Position place{a.position.x + (b.position.x - a.position.x) * *fraction,
                       a.position.y + (b.position.y - a.position.y) * *fraction};
  if (distanceBetween(place, through) > radius) return std::nullopt;
  // The heading is interpolated through the signed difference: halfway from 350 to 010 is north,
  // where a plain average would give 180.
  return Crossing{a.time + (b.time - a.time) * *fraction, place,
                  normalizeDegrees(a.heading + angleDifference(b.heading, a.heading) * *fraction),
                  i};
}

std::optional<Crossing> firstCrossing(const Samples& samples, std::size_t from, Position through,
                                      const std::function<double(const TrackSample&)>& courseAt,
                                      double radius) {
  // The leg ending at sample `from` is included, and index 0 is skipped because no leg ends there.
  // The course is the one in force at the start of each leg.
  for (std::size_t i = std::max<std::size_t>(from, 1); i < samples.size(); ++i) {
    if (auto crossing = crossingBefore(samples, i, through, courseAt(samples[i - 1]), radius))
      return crossing;
  }
  return std::nullopt;
}

EstablishingRun::EstablishingRun(const TrackingLimits& limits)
    : limits_(limits),
      // Time within tolerance is counted in whole passes, so the run that lasts exactly the
      // seconds asked establishes and one a pass shorter does not.
      runPasses_(std::llround(limits.establishedAfter * kPassesPerSecondOfTrack)) {}

void EstablishingRun::take(const TrackSample& sample, std::size_t index,
                           std::optional<double> value) {
  if (established_) return;
  // A missing value, one beyond tolerance or a place too near the station ends the run, and the
  // time starts again from nothing at the next good sample.
  if (!value || std::abs(*value) > limits_.tolerance ||
      distanceBetween(sample.position, limits_.station) < limits_.establishOutside) {
    runStartTime_.reset();
    return;
  }
  if (!runStartTime_) runStartTime_ = sample.time;
  // Rounding to passes absorbs floating-point error: a difference of 9.9999999 seconds still
  // counts as 1000 passes. The index kept is that of the sample completing the run, not the one
  // that began it.
  if (std::llround((sample.time - *runStartTime_) * kPassesPerSecondOfTrack) >= runPasses_)
    established_ = index;
}

Tracking analyseTracking(const Samples& samples, std::size_t first, std::size_t end,
                         const Deviation& deviation, const TrackingLimits& limits,
                         std::optional<double> course, std::size_t overshootEnd) {
  Tracking result;
  end = std::min(end, samples.size());
  EstablishingRun run(limits);
  int side = 0;           // the side of the course last seen, before the first crossing
  int overshootSide = 0;  // after it, until the deviation comes back across
  bool overshootOver = false;
  for (std::size_t i = first; i < end; ++i) {
    const TrackSample& sample = samples[i];
    // The first value inside full scale fixes the intercept angle, and only when a course was
    // given.
    const std::optional<double> value = deviation(sample);
    if (value && !result.interceptAngle && course && std::abs(*value) < limits.fullScale)
      result.interceptAngle = std::abs(angleDifference(sample.heading, *course));
    if (value && *value != 0 && i < overshootEnd) {
      const int now = *value > 0 ? 1 : -1;
      if (!overshootOver) {
        // The overshoot begins when the deviation changes sign and ends when it changes back. For
        // -4, -1, 2, 3, 1, -0.5 it is 3; later swings are not counted. An exact zero leaves the
        // side as it was.
        if (overshootSide == 0 && side != 0 && now != side) overshootSide = now;
        if (overshootSide != 0) {
          if (now == overshootSide) {
            if (std::abs(*value) > result.overshoot) {
              result.overshoot = std::abs(*value);
              result.overshootAt = i;
            }
          } else {
            overshootOver = true;
          }
        }
      }
      side = now;
    }
    run.take(sample, i, value);
  }
  result.established = run.established();
  if (!result.established) return result;
  double largest = 0;
  double within = 0;
  double total = 0;
  // A second pass is needed because the figures start at establishment, which is known only once
  // the first pass has found it.
  for (std::size_t i = *result.established; i < end; ++i) {
    const std::optional<double> value = deviation(samples[i]);
    if (!value) continue;
    // The first value is taken even when it is zero, so largestAt is set whenever there is a value
    // to judge.
    if (!result.largestAt || std::abs(*value) > largest) {
      largest = std::abs(*value);
      result.largestAt = i;
    }
    // Each sample stands for the time until the next and the last for none, so uneven spacing does
    // not skew the percentage: 45 of 50 seconds within tolerance gives 90. With no time to weigh,
    // the result is 100.
    const double span = i + 1 < end ? samples[i + 1].time - samples[i].time : 0.0;
    total += span;
    if (std::abs(*value) <= limits.tolerance) within += span;
  }
  result.largestAfterEstablished = largest;
  result.percentWithinAfterEstablished = total > 0 ? 100.0 * within / total : 100.0;
  return result;
}

// Close to a station a small offset makes a large angle. Inside nearStation the offset is
// therefore measured as if from that distance: 0.1 mile off with nearStation at 1 mile gives about
// 5.7 degrees, however close the station is.
double judgedCourseDeviation(Position place, Position station, double course, double nearStation) {
  if (distanceBetween(place, station) >= nearStation)
    return angularDeviation(place, station, course);
  return std::atan2(courseOffset(place, station, course).cross, nearStation) * 180.0 /
         std::numbers::pi;
}

double judgedHomingDeviation(Position place, double heading, Position station, double nearStation) {
  const double offNose = angleDifference(bearingTo(place, station), heading);
  const double distance = distanceBetween(place, station);
  if (distance >= nearStation) return offNose;
  // The distance by which the present heading would miss the station, judged as if seen from
  // nearStation. At 0.2 mile with the station 90 degrees off the nose and nearStation at 1 mile,
  // the result is about 11.3 degrees.
  const double miss = distance * std::sin(offNose * std::numbers::pi / 180.0);
  return std::atan2(miss, nearStation) * 180.0 / std::numbers::pi;
}

// Index of the first sample at or after the time, or the number of samples when all are earlier,
// so callers must check it before use.
std::size_t indexAt(const Samples& samples, double time) {
  return static_cast<std::size_t>(
      std::lower_bound(samples.begin(), samples.end(), time,
                       [](const TrackSample& sample, double t) { return sample.time < t; }) -
      samples.begin());
}

std::vector<Turn> turnsIn(const Samples& samples, std::size_t first, std::size_t end,
                          double turningRate, double leastChange) {
  std::vector<Turn> turns;
  end = std::min(end, samples.size());
  std::size_t i = first;
  while (i < end) {
    const double rate = samples[i].turnRate;
    if (std::abs(rate) < turningRate) {
      ++i;
      continue;
    }
    const bool right = rate > 0;
    Turn turn{i, i, 0};
    // A turn ends when the rate falls below the threshold or changes sign, so rates of 3, 3, -3,
    // -3 make two turns even without a level sample between them.
    while (turn.last + 1 < end && std::abs(samples[turn.last + 1].turnRate) >= turningRate &&
           (samples[turn.last + 1].turnRate > 0) == right)
      ++turn.last;
    // The heading changes from the sample before the turn to its last sample.
    for (std::size_t k = std::max<std::size_t>(turn.first, 1); k <= turn.last; ++k)
      turn.change += angleDifference(samples[k].heading, samples[k - 1].heading);
    if (std::abs(turn.change) >= leastChange) turns.push_back(turn);
    i = turn.last + 1;
  }
  return turns;
}

// Adds unit vectors rather than degrees, so 350 and 010 average to north and not 180. Every sample
// weighs the same, whatever the time between them. An empty range, or directions that cancel
// exactly, have no mean.
std::optional<double> meanHeading(const Samples& samples, std::size_t first, std::size_t end) {
  double east = 0;
  double north = 0;
  end = std::min(end, samples.size());
  for (std::size_t i = first; i < end; ++i) {
    const Position direction = moved({}, samples[i].heading, 1.0);
    east += direction.x;
    north += direction.y;
  }
  if (first >= end || (east == 0 && north == 0)) return std::nullopt;
  return bearingTo({}, {east, north});
}

double groundspeedOf(const TrackSample& sample) {
  const Position velocity = groundVelocity(sample.heading, sample.airspeed, sample.wind);
  return std::hypot(velocity.x, velocity.y);
}

}  // namespace norvane::grading
