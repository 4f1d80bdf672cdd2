/*
 * Checks the grading of flights along a VOR or NDB course against numbers that can be worked out
 * by hand. Each test reads an exercise from its code, builds a track leg by leg with
 * FlightBuilder, hands it to gradeAttempt and looks up criteria by their names and events by their
 * kind. Positions are nautical miles east and north of a station at the origin and speeds are
 * knots, so 90 knots covers a mile in 40 seconds. A builder keeps its state: later legs lengthen
 * the same track, and their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "grading/grade.h"

namespace norvane::grading {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr Position kStation{0, 0};

// Outbound on the 090 radial: right of the course is south.
double deviationFrom090(const FlightBuilder& flight) {
  // The absolute value folds west onto east, so the angle is taken from the east-west line through
  // the station. Negating y makes south positive: at (2, -0.2) the result is about 5.7 degrees
  // right of course.
  return std::atan2(-flight.place().y, std::abs(flight.place().x)) * kDegrees;
}

TEST(CourseGrading, OnCourseAllTheWayPassesEvenThoughTheInterceptAngleIsNotOne) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  FlightBuilder flight({2.5, 0}, 90, 90);
  flight.straight(150);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_EQ(grade.overall, Overall::Passed);
  // Established at the end of the fifteen seconds within tolerance, not at their start.
  EXPECT_NEAR(*criterionNamed(grade, "Time to establish").value, 15, 1e-6);
  EXPECT_TRUE(criterionNamed(grade, "Direction: away from the station").passed);
  EXPECT_NEAR(*criterionNamed(grade, "Largest deviation after established").value, 0, 1e-6);
  EXPECT_NEAR(*criterionNamed(grade, "Time within tolerance after established").value, 100, 1e-9);
  // No intercept was flown: the advisory criterion fails, the attempt does not.
  const Criterion intercept = criterionNamed(grade, "Intercept angle");
  EXPECT_FALSE(intercept.passed);
  EXPECT_EQ(intercept.role, Role::Advisory);
  EXPECT_EQ(intercept.source, Source::Trainer);
  EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
}

TEST(CourseGrading, NeverInterceptingFailsAndIsNeverDone) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  FlightBuilder flight({1.0, 2.0}, 90, 90);  // parallel to the course, two miles north of it
  // Five minutes cover 7.5 miles, to (8.5, 2), which still lies about 13 degrees off the course.
  // The angle shrinks with distance, so a much longer leg would drift into tolerance by itself.
  flight.straight(300);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_EQ(grade.overall, Overall::Failed);
  const Criterion largest = criterionNamed(grade, "Largest deviation after established");
  // The value is empty when nothing was measured, so only the text may be read here.
  EXPECT_FALSE(largest.value);
  EXPECT_EQ(largest.valueText, "never established");
  EXPECT_EQ(largest.role, Role::Graded);
  EXPECT_EQ(criterionNamed(grade, "Intercept angle").valueText, "never intercepted");
  EXPECT_FALSE(eventOf(grade, EventKind::Established));
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()));
  // Ended by the pilot before the task was done: abandoned, neither passed nor failed.
  EXPECT_EQ(gradeAttempt(exercise, Standard::Faa, flight.track(), true).overall,
            Overall::Abandoned);
}

TEST(CourseGrading, AnOvershootOfAKnownSizeIsMeasuredAndJudged) {
  struct Case {
    double overshoot;
    bool overshootPasses;
    Overall overall;  // beyond three-quarter scale after established fails the standard
  };
  for (const Case& c : {Case{6, true, Overall::Passed}, Case{14, false, Overall::Failed}}) {
    SCOPED_TRACE(c.overshoot);
    const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
    FlightBuilder flight({1.0, 1.5}, 135, 90);  // a 45-degree intercept from the north
    // The deviation starts at about -56 degrees, north of the course, and rises through zero at
    // (2.5, 0). The leg therefore runs through the course and ends c.overshoot degrees south of
    // it.
    flight.straightUntil(
        [&](const FlightBuilder& f) { return deviationFrom090(f) >= c.overshoot; });
    // At 90 degrees a second the turn back takes one second, so the peak stays close to the size
    // asked for; a standard-rate turn would carry the flight well past it.
    flight.turnTo(45, 90).straightUntil([](const FlightBuilder& f) { return f.place().y >= 0; });
    flight.turnTo(90, 90).straight(150);
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    const Criterion overshoot = criterionNamed(grade, "Overshoot");
    EXPECT_NEAR(*overshoot.value, c.overshoot, 0.3);
    EXPECT_EQ(overshoot.passed, c.overshootPasses);
    EXPECT_NEAR(*criterionNamed(grade, "Intercept angle").value, 45, 1e-6);
    EXPECT_EQ(grade.overall, c.overall);
  }
}

TEST(CourseGrading, EachStandardJudgesAConstantDeviationByItsOwnNumberAndSource) {
  struct Case {
    std::string code;
    double deviation;  // flown along a line this many degrees right of the course
    Standard standard;
    Overall overall;
    Source source;
  };
  // On the VOR, 6 and 8 degrees straddle the FAA limit, and 4 and 6 straddle EASA's. The NDB rows
  // fly the same 9 degrees twice, so only the standard can change the verdict.
  const std::vector<Case> cases = {
      {"VOR-R090-FROM-I45-S1", 6, Standard::Faa, Overall::Passed, Source::FaaAcs},
      {"VOR-R090-FROM-I45-S1", 8, Standard::Faa, Overall::Failed, Source::FaaAcs},
      {"VOR-R090-FROM-I45-S1", 6, Standard::Easa, Overall::Failed, Source::EasaSkillTest},
      {"VOR-R090-FROM-I45-S1", 4, Standard::Easa, Overall::Passed, Source::EasaSkillTest},
      {"NDB-B090-FROM-I45-S1", 9, Standard::Faa, Overall::Passed, Source::FaaPts},
      {"NDB-B090-FROM-I45-S1", 9, Standard::Easa, Overall::Failed, Source::EasaSkillTest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.code << " " << c.deviation << " " << standardName(c.standard));
    const Exercise exercise = exerciseOf(c.code);
    // Established on the course first, then drifting onto a line off it.
    FlightBuilder flight({1.0, 0}, 90, 90);
    // Thirty seconds on the course exceed the fifteen needed to establish; without them the later
    // deviation would not count as one after established.
    flight.straight(30);
    // The bearing from the station of the line to be flown: 6 degrees right of 090 is the 096
    // radial.
    const double off = 90 + c.deviation;
    // Cuts across at 30 degrees to that radial. With x before y, atan2 gives the compass bearing
    // from the station, clockwise from north, unlike the call in deviationFrom090.
    flight.turnTo(off + 30, 90).straightUntil([&](const FlightBuilder& f) {
      return std::atan2(f.place().x, f.place().y) * kDegrees >= off;
    });
    // Heading along the radial while on it keeps the angle constant as the distance grows.
    flight.turnTo(off, 90).straight(120);
    const Grade grade = gradeAttempt(exercise, c.standard, flight.track(), false);
    const Criterion largest = criterionNamed(grade, "Largest deviation after established");
    EXPECT_EQ(grade.overall, c.overall);
    EXPECT_EQ(largest.source, c.source);
    EXPECT_EQ(largest.role, Role::Graded);
    if (largest.value) {
      EXPECT_NEAR(*largest.value, c.deviation, 0.3);
    }
  }
}

TEST(CourseGrading, InboundTheStationIsPassedByTheGeometryAndTheTaskWaitsForIt) {
  const Exercise exercise = exerciseOf("VOR-R270-TO-I45-S1");  // course 090 to the station
  // A twentieth of a mile north of the course: the needle near the station would swing, the
  // crossing of the line square to the course through the station does not.
  FlightBuilder flight({-4.0, 0.05}, 90, 90);
  // 150 seconds cover 3.75 of the 4 miles, leaving the flight a quarter mile short.
  flight.straight(150);
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()))
      << "two minutes established but not yet over the station";
  // Lengthens the same track to 170 seconds; the station is crossed at 160.
  flight.straight(20);
  EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
  // The last argument says that the pilot ended the attempt, which gives Abandoned only while the
  // task is not done.
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), true);
  EXPECT_EQ(grade.overall, Overall::Passed) << "ended after the task was done";
  const std::optional<Event> passage = eventOf(grade, EventKind::StationPassage);
  ASSERT_TRUE(passage);
  EXPECT_NEAR(passage->time, 4.0 / 90 * 3600, 0.1);
  EXPECT_NEAR(passage->place.x, 0, 0.01);
  EXPECT_NEAR(passage->place.y, 0.05, 0.01);
}

TEST(CourseGrading, HomingInACrosswindKeepsTheNeedleOnTheNoseToTheStation) {
  const Exercise exercise = exerciseOf("NDB-HOME-S3-WIND360/20");
  // The wind is optional in an exercise and may be dereferenced here because the code spells one.
  FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed,
                       *exercise.wind);
  // The extra ten seconds carry the track on beyond the station.
  flight.flyTo(kStation).straight(10);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
  EXPECT_EQ(grade.overall, Overall::Passed);
  EXPECT_LT(*criterionNamed(grade, "Largest needle deviation after established").value, 10);
  EXPECT_LT(*criterionNamed(grade, "Time to establish").value, 40);
  EXPECT_TRUE(eventOf(grade, EventKind::StationPassage));
}

TEST(CourseGrading, TheDebriefGetsTheCourseLineAndItsBandAndTheMapFlag) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  FlightBuilder flight({1.0, 0}, 90, 90);
  // The map is shown for the second half only, which is enough to set the flag for the whole
  // grade.
  flight.straight(10).showMap(true).straight(10);
  const Grade grade = gradeAttempt(exercise, Standard::Easa, flight.track(), false);
  EXPECT_TRUE(grade.mapAircraftShown);
  // Asserted rather than expected, because front() on an empty path would be undefined.
  ASSERT_EQ(grade.ideal.path.size(), 1u);
  for (const Position& place : grade.ideal.path.front())
    EXPECT_NEAR(place.y, 0, 1e-9);
  ASSERT_EQ(grade.ideal.band.size(), 2u);
  // The course runs due east, so the angle of an edge's far end from the x axis is its deviation;
  // the absolute value lets one check serve both sides.
  for (const Polyline& edge : grade.ideal.band) {
    const Position far = edge.back();
    EXPECT_NEAR(std::abs(std::atan2(far.y, far.x) * kDegrees), 5, 1e-6) << "EASA's 5 degrees";
  }
  // A track on which the map was not shown leaves the flag clear.
  EXPECT_FALSE(gradeAttempt(exercise, Standard::Easa, FlightBuilder({1, 0}, 90, 90).track(), false)
                   .mapAircraftShown);
}

}  // namespace
}  // namespace norvane::grading
