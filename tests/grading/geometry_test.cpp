/*
 * Checks the grading's flat geometry against hand-worked values, with x east, y north, bearings
 * clockwise from north and offsets positive right of a course. The tests share no state.
 */
#include "grading/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norvane::grading {
namespace {

TEST(Geometry, AnglesWrapWithoutASeamAtNorth) {
  EXPECT_DOUBLE_EQ(normalizeDegrees(-0.0), 0);
  // Adding 360 to so small a negative rounds to exactly 360, which must still come out as 0.
  EXPECT_DOUBLE_EQ(normalizeDegrees(-1e-15), 0);
  EXPECT_DOUBLE_EQ(normalizeDegrees(725), 5);
  EXPECT_DOUBLE_EQ(angleDifference(5, 355), 10);
  EXPECT_DOUBLE_EQ(angleDifference(355, 5), -10);
  EXPECT_DOUBLE_EQ(angleDifference(180, 0), 180);
  EXPECT_EQ(displayDegrees(0), 360);
  // North is displayed as 360, so rounding up to it must not show 0.
  EXPECT_EQ(displayDegrees(359.6), 360);
  EXPECT_EQ(displayDegrees(-90), 270);
  EXPECT_DOUBLE_EQ(bearingTo({0, 0}, {1, 0}), 90);
  EXPECT_DOUBLE_EQ(bearingTo({0, 0}, {0, -1}), 180);
}

TEST(Geometry, DeviationFromACourseKeepsItsSideOnBothHalvesOfTheLine) {
  // Course 090 through the station: south is right of it, before and after the station.
  EXPECT_NEAR(angularDeviation({-3, -0.3}, {0, 0}, 90), std::atan2(0.3, 3) * 180 / std::numbers::pi,
              1e-12);
  EXPECT_NEAR(angularDeviation({3, -0.3}, {0, 0}, 90), std::atan2(0.3, 3) * 180 / std::numbers::pi,
              1e-12);
  EXPECT_LT(angularDeviation({3, 0.3}, {0, 0}, 90), 0);
  // Two miles east is along course 090; one mile south is to its right, hence positive.
  const CourseOffset offset = courseOffset({2, -1}, {0, 0}, 90);
  EXPECT_NEAR(offset.along, 2, 1e-12);
  EXPECT_NEAR(offset.cross, 1, 1e-12);
}

TEST(Geometry, TheHeadingForATrackCancelsTheCrosswind) {
  for (const double track : {0.0, 45.0, 200.0}) {
    for (const Wind wind : {Wind{0, 0}, Wind{90, 20}, Wind{300, 35}}) {
      const std::optional<double> heading = headingForTrack(track, 100, wind);
      ASSERT_TRUE(heading);
      const Position velocity = groundVelocity(*heading, 100, wind);
      // The velocity is read as a point seen from the origin, so its bearing is the track made
      // good; the remainder lets 359.999 match 0.
      EXPECT_NEAR(std::remainder(bearingTo({}, velocity) - track, 360), 0, 1e-9);
    }
  }
  EXPECT_FALSE(headingForTrack(0, 60, Wind{90, 70})) << "more crosswind than airspeed";
  // At 3 degrees a second a circle takes 120 s, 3 nm at 90 knots; 3 / (2 pi) is 0.477.
  EXPECT_NEAR(standardRateRadius(90), 0.477, 0.001);
}

TEST(Geometry, ACrossingCountsOnlyGoingTheCoursesWay) {
  // The result is the fraction of the segment flown: x goes from -1 to 3 and meets 0 after 1 of 4.
  EXPECT_NEAR(*crossingForward({-1, 0.2}, {3, 0.2}, {0, 0}, 90), 0.25, 1e-12);
  EXPECT_FALSE(crossingForward({3, 0.2}, {-1, 0.2}, {0, 0}, 90));
  // Both ends lie beyond the station, so nothing is crossed.
  EXPECT_FALSE(crossingForward({1, 0.2}, {3, 0.2}, {0, 0}, 90));
}

}  // namespace
}  // namespace norvane::grading
