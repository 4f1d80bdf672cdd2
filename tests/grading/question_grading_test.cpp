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

double radialOf(Position place) {
  return std::fmod(std::atan2(place.x, place.y) * kDegrees + 360, 360);
}

TEST(OrientationGrading, TheRadialFoundIsJudgedAgainstWhereTheAircraftWas) {
  struct Case {
    double answerOff;  // degrees the answer lies from the true radial
    bool radialPasses;
  };
  for (const Case& c : {Case{2, true}, Case{-2.9, true}, Case{5, false}, Case{180, false}}) {
    SCOPED_TRACE(c.answerOff);
    const Exercise exercise = exerciseOf("ORIENT-S3");
    FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed);
    flight.straight(40);
    flight.answer(std::fmod(radialOf(flight.place()) + c.answerOff + 360, 360));
    EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track())) << "not yet at the station";
    flight.flyTo(kStation).straight(5);
    EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    const Criterion radial = criterionNamed(grade, "Radial found: error");
    EXPECT_NEAR(*radial.value, std::abs(c.answerOff), 0.05);
    EXPECT_EQ(radial.passed, c.radialPasses);
    EXPECT_EQ(radial.role, Role::Advisory);
    EXPECT_NEAR(*criterionNamed(grade, "Time to find the radial").value, 40, 1);
    // The flight to the station is tracking, graded by the standard whatever the answer.
    EXPECT_EQ(criterionNamed(grade, "Largest deviation to the station after established").role,
              Role::Graded);
    EXPECT_EQ(grade.overall, Overall::Passed);
    EXPECT_TRUE(eventOf(grade, EventKind::Answered));
    EXPECT_TRUE(eventOf(grade, EventKind::StationPassage));
  }
}

TEST(OrientationGrading, NoAnswerIsNeverDoneAndFails) {
  const Exercise exercise = exerciseOf("ORIENT-S3");
  FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed);
  flight.flyTo(kStation).straight(5);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()));
  EXPECT_EQ(criterionNamed(grade, "Radial found: error").valueText, "no answer");
  EXPECT_EQ(grade.overall, Overall::Failed);
}

// With the station on the wing tip the bearing changes 10 degrees in a known time; the true
// minutes to the station are its distance over the groundspeed flying to it.
TEST(TimeDistanceGrading, TheMinutesEnteredAreJudgedAgainstTheTrueTime) {
  struct Case {
    double answerRatio;  // the answer over the true minutes
    bool passes;
  };
  for (const Case& c :
       {Case{1.0, true}, Case{1.1, true}, Case{0.88, true}, Case{1.2, false}, Case{0.8, false}}) {
    SCOPED_TRACE(c.answerRatio);
    const Exercise exercise = exerciseOf("TIME-NDB-S5");
    FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed);
    flight.straight(70);
    const double trueMinutes =
        60 * std::hypot(flight.place().x, flight.place().y) / exercise.startAirspeed;
    EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()));
    flight.answer(trueMinutes * c.answerRatio);
    EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    const Criterion minutes = criterionNamed(grade, "Minutes to the station");
    EXPECT_EQ(minutes.passed, c.passes) << minutes.valueText << " against " << minutes.limitText;
    EXPECT_EQ(minutes.unit, "min");
    EXPECT_EQ(minutes.role, Role::Advisory);
    EXPECT_EQ(grade.overall, Overall::Passed) << "the answer is the trainer's own criterion";
  }
}

TEST(TimeDistanceGrading, TheHeadingHeldWhileTimingIsEachStandardsOwn) {
  struct Case {
    Standard standard;
    double wander;
    Overall overall;
  };
  for (const Case& c :
       {Case{Standard::Faa, 7, Overall::Passed}, Case{Standard::Easa, 7, Overall::Failed},
        Case{Standard::Easa, 4, Overall::Passed}}) {
    SCOPED_TRACE(testing::Message() << standardName(c.standard) << " " << c.wander);
    const Exercise exercise = exerciseOf("TIME-VOR-S5-WIND200/10");
    FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed,
                         *exercise.wind);
    flight.straight(20).turn(c.wander).straight(20).turn(-c.wander).straight(30).answer(5);
    const Grade grade = gradeAttempt(exercise, c.standard, flight.track(), false);
    const Criterion heading = criterionNamed(grade, "Heading held while timing");
    EXPECT_NEAR(*heading.value, c.wander, 0.05);
    EXPECT_EQ(heading.role, Role::Graded);
    EXPECT_EQ(grade.overall, c.overall);
  }
}

}  // namespace
}  // namespace norvane::grading
