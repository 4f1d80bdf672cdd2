#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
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
    // The radial is the exercise's own task: graded, by the trainer's own number.
    EXPECT_EQ(radial.role, Role::Graded);
    EXPECT_EQ(radial.source, Source::Trainer);
    EXPECT_NEAR(*criterionNamed(grade, "Time to find the radial").value, 40, 1);
    // The flight to the station is tracking, graded by the standard whatever the answer.
    EXPECT_EQ(criterionNamed(grade, "Largest deviation to the station after established").role,
              Role::Graded);
    EXPECT_EQ(grade.overall, c.radialPasses ? Overall::Passed : Overall::Failed);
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

// With the station on the wing tip the bearing changes 10 degrees in a time the trainer takes
// from the track; the rule (seconds over degrees) applied to it is what the answer is judged
// against, in any wind, and the true time in that wind is shown beside it.
TEST(TimeDistanceGrading, TheMinutesEnteredAreJudgedAgainstTheRuleAsFlown) {
  struct Case {
    std::string code;
    double answerRatio;  // the answer over the rule's minutes
    bool passes;
  };
  const std::vector<Case> cases = {
      {"TIME-NDB-S5", 1.0, true},
      {"TIME-NDB-S5", 1.1, true},
      {"TIME-NDB-S5", 0.88, true},
      {"TIME-NDB-S5", 1.2, false},
      {"TIME-NDB-S5", 0.8, false},
      {"TIME-NDB-S5-WIND090/30", 1.0, true},
      {"TIME-VOR-S5-WIND270/30", 1.0, true},
      {"TIME-VOR-S5-WIND270/30", 1.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.answerRatio);
    const Exercise exercise = exerciseOf(c.code);
    FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed,
                         exercise.wind.value_or(Wind{}));
    const double first = radialOf(Position{-flight.place().x, -flight.place().y});
    flight.straightUntil([&](const FlightBuilder& f) {
      const double now = radialOf(Position{-f.place().x, -f.place().y});
      return std::abs(std::remainder(now - first, 360.0)) >= 10;
    });
    const double ruleMinutes = flight.time() / 10;
    EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()));
    flight.answer(ruleMinutes * c.answerRatio);
    EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    const Criterion minutes = criterionNamed(grade, "Minutes to the station");
    EXPECT_EQ(minutes.passed, c.passes) << minutes.valueText << " against " << minutes.limitText;
    EXPECT_EQ(minutes.unit, "min");
    EXPECT_EQ(minutes.role, Role::Graded);
    EXPECT_EQ(grade.overall, c.passes ? Overall::Passed : Overall::Failed);
    // The true time from the second bearing, in still air 5.76 times the seconds timed: the
    // rule's 6 is about 4% long, and the wind changes it further.
    const Criterion truth = criterionNamed(grade, "True minutes in the wind");
    EXPECT_EQ(truth.role, Role::Advisory);
    EXPECT_TRUE(truth.passed);
    if (!exercise.wind) {
      EXPECT_NEAR(*truth.value, 10 * ruleMinutes / std::sin(10 * std::numbers::pi / 180) / 60,
                  0.02);
    }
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
    EXPECT_EQ(heading.passed, c.overall == Overall::Passed);
  }
}

}  // namespace
}  // namespace norvane::grading
