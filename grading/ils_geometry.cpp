/*
 * Computes angles and distances between the aircraft and the two ILS antennas, and the runway's
 * outline, in plan coordinates measured in nautical miles. Both antennas are placed by moving
 * along the landing course from the threshold, so lengths in feet are divided by kFeetPerNm first.
 */
#include "grading/ils_geometry.h"

#include <cmath>
#include <numbers>

namespace norvane::grading {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

std::vector<Position> runwayOutline(const Ils& ils) {
  const double halfWidth = kRunwayWidthFeet / 2 / kFeetPerNm;
  const Position farEnd = moved(ils.threshold, ils.course, ils.runwayLengthFeet / kFeetPerNm);
  const Position a = moved(ils.threshold, ils.course - 90, halfWidth);
  const Position b = moved(ils.threshold, ils.course + 90, halfWidth);
  const Position c = moved(farEnd, ils.course + 90, halfWidth);
  const Position d = moved(farEnd, ils.course - 90, halfWidth);
  // The corners run round the rectangle, threshold end first and then the far end; swapping c and
  // d would draw crossed diagonals.
  return {a, b, c, d, a};
}

Position localizerAntenna(const Ils& ils) {
  return moved(ils.threshold, ils.course,
               (ils.runwayLengthFeet + kLocalizerBeyondRunwayFeet) / kFeetPerNm);
}

Position glideslopeAntenna(const Ils& ils) {
  return moved(ils.threshold, ils.course, kGlideslopeSetbackFeet / kFeetPerNm);
}

LocalizerGeometry localizerGeometry(const Ils& ils, Position aircraft) {
  const Position antenna = localizerAntenna(ils);
  const CourseOffset offset = courseOffset(aircraft, antenna, ils.course);
  // Looking along the course from the approach, right of it is `cross`; the antenna sees the
  // approach behind it, so the angle is measured from the course's reciprocal.
  return {std::atan2(offset.cross, -offset.along) * kDegreesPerRadian,
          distanceBetween(aircraft, antenna)};
}

GlideslopeGeometry glideslopeGeometry(const Ils& ils, Position aircraft, double altitudeFeet) {
  const Position antenna = glideslopeAntenna(ils);
  const double distance = distanceBetween(aircraft, antenna);
  // Height is in feet and ground distance in miles, so the distance is converted before atan2:
  // about 318 ft up at 1 nm gives 3 degrees. Below the threshold's elevation the angle is
  // negative.
  const double height = altitudeFeet - ils.thresholdElevationFeet;
  return {std::atan2(height, distance * kFeetPerNm) * kDegreesPerRadian, distance,
          courseOffset(aircraft, antenna, ils.course).along < 0};
}

}  // namespace norvane::grading
