// What the grading of every exercise type reads off a track: interpolated places and crossings,
// how a deviation from a course develops (intercept, established, overshoot, keeping it), and
// where the turns are.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "grading/geometry.h"
#include "grading/track.h"

namespace norvane::grading {

using Samples = std::vector<TrackSample>;

// The place at `time`, between the samples around it (the first or last outside them).
Position positionAt(const Samples& samples, double time);

struct Crossing {
  double time = 0;
  Position place;
  double heading = 0;
  std::size_t index = 0;  // the first sample after the crossing
};

// The crossing between samples `i - 1` and `i` of the line through `through` square to `course`,
// going that course's way, within `radius`; `i` is at least 1.
std::optional<Crossing> crossingBefore(const Samples& samples, std::size_t i, Position through,
                                       double course, double radius);

// The first crossing, from sample `from` on, of the line through `through` square to the course
// that `courseAt` gives for the sample before it, going that course's way, within `radius`.
std::optional<Crossing> firstCrossing(const Samples& samples, std::size_t from, Position through,
                                      const std::function<double(const TrackSample&)>& courseAt,
                                      double radius);

// The deviation of a sample from what it should keep, or empty where it is not graded (near
// the station).
using Deviation = std::function<std::optional<double>(const TrackSample&)>;

struct TrackingLimits {
  double tolerance = 0;         // within this counts as on course
  double establishedAfter = 0;  // seconds within tolerance to be established
  double fullScale = 0;         // the intercept angle is taken where deviation falls below this
  // Where a sample can count toward being established: away from the station, where the
  // needle's angle, not a distance near the station, says the aircraft is on the course.
  Position station;
  double establishOutside = 0;
};

struct Tracking {
  std::optional<double> interceptAngle;  // heading to `course` where it fell below full scale
  // The sample that completed the time within tolerance: the aircraft is established there.
  std::optional<std::size_t> established;
  double overshoot = 0;  // beyond the course after the first crossing, until it came back
  std::optional<std::size_t> overshootAt;  // the sample of the largest overshoot
  std::optional<double> largestAfterEstablished;
  std::optional<std::size_t> largestAt;
  std::optional<double> percentWithinAfterEstablished;
};

// The run of samples within tolerance that establishes the aircraft on a course, taken one sample
// at a time in the track's order, so a flight still growing can be followed without looking back.
// A sample without a deviation, or nearer the station than `establishOutside`, breaks the run.
class EstablishingRun {
 public:
  explicit EstablishingRun(const TrackingLimits& limits);
  // Sample `index`, whose deviation is `value`; nothing once established.
  void take(const TrackSample& sample, std::size_t index, std::optional<double> value);
  std::optional<std::size_t> established() const { return established_; }

 private:
  TrackingLimits limits_;
  long long runPasses_ = 0;
  std::optional<double> runStartTime_;  // of the first sample of the run within tolerance
  std::optional<std::size_t> established_;
};

// Samples [first, end) against a deviation; `course` (when given) is the course whose angle the
// intercept is measured to. A sample without a deviation (in the cone over the station), or
// nearer the station than `establishOutside`, neither counts toward being established nor as
// within tolerance for it: it breaks the run. The largest deviation
// and the share within tolerance are taken from the sample that completed the run. An
// overshoot is an intercept's: only samples before `overshootEnd` (the station passage) count.
Tracking analyseTracking(const Samples& samples, std::size_t first, std::size_t end,
                         const Deviation& deviation, const TrackingLimits& limits,
                         std::optional<double> course,
                         std::size_t overshootEnd = static_cast<std::size_t>(-1));

// The deviation from the course line through `station` that the grading judges: the angle the
// needle shows, except nearer the station than `nearStation` nm, where the needle's liveliness
// means little and an angle is judged by the distance off the course it means there: the angle
// that distance would make at `nearStation`. Positive right of the course.
double judgedCourseDeviation(Position place, Position station, double course, double nearStation);

// The same for homing: the bearing of the station off the nose, and near the station the
// distance by which the line flown passes it, as an angle at `nearStation`.
double judgedHomingDeviation(Position place, double heading, Position station, double nearStation);

// The first sample at or after `time`.
std::size_t indexAt(const Samples& samples, double time);

struct Turn {
  std::size_t first = 0;  // the first sample turning
  std::size_t last = 0;   // the last sample turning
  double change = 0;      // degrees, positive to the right
};

// The turns of at least `leastChange` degrees in samples [first, end): runs of samples turning
// one way faster than `turningRate`.
std::vector<Turn> turnsIn(const Samples& samples, std::size_t first, std::size_t end,
                          double turningRate, double leastChange);

// The mean direction of the headings of samples [first, end); empty when there are none.
std::optional<double> meanHeading(const Samples& samples, std::size_t first, std::size_t end);

// The speed over the ground of a sample, in knots.
double groundspeedOf(const TrackSample& sample);

}  // namespace norvane::grading
