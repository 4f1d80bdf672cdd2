/*
 * Turns bearings, positions and winds into the angles, distances and offsets that grading
 * measures, using functions that keep no state. Bearings become vectors through `unit`, and
 * computed directions return through normalizeDegrees. courseOffset carries both angularDeviation
 * and crossingForward, so a change to its signs changes them too.
 */
#include "grading/geometry.h"

#include <cmath>
#include <numbers>

namespace norvane::grading {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// The unit vector of a direction: north is +y, east is +x.
Position unit(double bearing) {
  // Sine gives x and cosine y because bearings run clockwise from north: 90 gives (1, 0).
  return {std::sin(bearing * kRadiansPerDegree), std::cos(bearing * kRadiansPerDegree)};
}

}  // namespace

double normalizeDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (wrapped < 0) wrapped += 360.0;
  // fmod of a tiny negative angle plus 360 rounds to 360 itself.
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

int displayDegrees(double degrees) {
  // The remainder is taken after rounding: 359.6 rounds to 360, becomes 0, and is shown as 360.
  const int whole = static_cast<int>(std::lround(normalizeDegrees(degrees))) % 360;
  return whole == 0 ? 360 : whole;
}

double angleDifference(double to, double from) {
  const double difference = normalizeDegrees(to - from);
  // From 10 to 350 is 340 clockwise, returned as -20; exactly 180 stays positive.
  return difference > 180.0 ? difference - 360.0 : difference;
}

double distanceBetween(Position a, Position b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double bearingTo(Position from, Position to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  if (dx == 0 && dy == 0) return 0;
  return normalizeDegrees(std::atan2(dx, dy) / kRadiansPerDegree);
}

Position moved(Position from, double bearing, double distance) {
  const Position direction = unit(bearing);
  return {from.x + direction.x * distance, from.y + direction.y * distance};
}

CourseOffset courseOffset(Position point, Position through, double course) {
  const Position forward = unit(course);
  const double dx = point.x - through.x;
  // On course 90, a point 2 nm east and 1 nm north gives along 2 and cross -1, left of course.
  const double dy = point.y - through.y;
  // Right of the course is the forward direction turned a quarter clockwise: (fy, -fx).
  return {dx * forward.x + dy * forward.y, dx * forward.y - dy * forward.x};
}

double angularDeviation(Position point, Position station, double course) {
  const CourseOffset offset = courseOffset(point, station, course);
  if (offset.along == 0 && offset.cross == 0) return 0;
  // The absolute value folds the far half of the line onto the near one, keeping the result within
  // -90 to 90.
  return std::atan2(offset.cross, std::abs(offset.along)) / kRadiansPerDegree;
}

Position groundVelocity(double heading, double airspeed, Wind wind) {
  const Position air = unit(heading);
  const Position blowing = unit(wind.fromDegrees + 180.0);
  return {air.x * airspeed + blowing.x * wind.knots, air.y * airspeed + blowing.y * wind.knots};
}

std::optional<double> headingForTrack(double track, double airspeed, Wind wind) {
  if (airspeed <= 0) return std::nullopt;
  // The wind's component across the track must be cancelled by the heading's.
  const double windAngle = (wind.fromDegrees + 180.0 - track) * kRadiansPerDegree;
  const double crossWind = wind.knots * std::sin(windAngle);
  const double along = wind.knots * std::cos(windAngle);
  const double sine = -crossWind / airspeed;
  // The crosswind exceeds the airspeed, so no heading can cancel it.
  if (std::abs(sine) > 1.0) return std::nullopt;
  const double correction = std::asin(sine);
  // The drift can be cancelled, but the headwind leaves no progress along the track.
  if (airspeed * std::cos(correction) + along <= 0) return std::nullopt;
  return normalizeDegrees(track + correction / kRadiansPerDegree);
}

double standardRateRadius(double knots) {
  // A full circle takes 120 s and is knots / 30 nm round; dividing by 2 pi gives about 0.64 nm at
  // 120 knots.
  return knots / (60.0 * std::numbers::pi);
}

std::optional<double> crossingForward(Position a, Position b, Position through, double course) {
  const double before = courseOffset(a, through, course).along;
  const double after = courseOffset(b, through, course).along;
  // A point on the line ends a crossing but cannot start one, so consecutive segments do not count
  // it twice.
  if (!(before < 0 && after >= 0)) return std::nullopt;
  // From 1 nm before the line to 3 nm past it gives 0.25.
  return -before / (after - before);
}

}  // namespace norvane::grading
