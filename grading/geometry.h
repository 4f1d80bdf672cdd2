// Plane geometry of the trainer's world: positions in nautical miles on a north-up plane (x east,
// y north), directions in degrees true clockwise from north, speeds in knots, times in seconds.
// Everything the grading measures reduces to these few operations, so they live in one place.
#pragma once

#include <optional>

namespace norvane::grading {

struct Position {
  double x = 0;  // nm east
  double y = 0;  // nm north
  friend bool operator==(const Position&, const Position&) = default;
};

// A wind blowing from `fromDegrees` at `knots`.
struct Wind {
  double fromDegrees = 0;
  double knots = 0;
  friend bool operator==(const Wind&, const Wind&) = default;
};

// Any angle in degrees brought into [0, 360).
double normalizeDegrees(double degrees);

// The angle in whole degrees as a pilot reads it: 1..360, north being 360.
int displayDegrees(double degrees);

// How far `to` lies clockwise of `from`, in (-180, 180].
double angleDifference(double to, double from);

double distanceBetween(Position a, Position b);

// The direction from `from` to `to`; 0 when they coincide.
double bearingTo(Position from, Position to);

// The point `distance` nm from `from` in direction `bearing`.
Position moved(Position from, double bearing, double distance);

// Where a point lies against a course line through `through` in direction `course`: `along`
// in the course's direction from `through`, `cross` to the right of the course (both nm).
struct CourseOffset {
  double along = 0;
  double cross = 0;
};
CourseOffset courseOffset(Position point, Position through, double course);

// The angle between the course line from `station` and the line from `station` to `point`,
// positive right of the course; on whichever half of the line the point lies, so it is what a
// course needle shows both before and after passing the station (0 at the station itself).
double angularDeviation(Position point, Position station, double course);

// Ground velocity in knots (x east, y north) flying `heading` at `airspeed` in `wind`.
Position groundVelocity(double heading, double airspeed, Wind wind);

// The heading that makes good `track` at `airspeed` in `wind`; empty when the wind is too
// strong for the track to be flown.
std::optional<double> headingForTrack(double track, double airspeed, Wind wind);

// The standard-rate (3 degrees a second) turn radius in nm at `knots`.
double standardRateRadius(double knots);

// Where the segment from `a` to `b` crosses, in the course's direction, the line through
// `through` square to `course`: the fraction 0..1 along the segment, or empty when it does not
// cross it going that way.
std::optional<double> crossingForward(Position a, Position b, Position through, double course);

}  // namespace norvane::grading
