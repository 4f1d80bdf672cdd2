#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "grading/grade.h"

namespace norvane::grading {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kArc = 8;
// A standard-rate turn at 90 knots.
const double kRadius = 90 / (60 * std::numbers::pi);

struct ArcFlight {
  double wideBy = 0;         // nm flown outside the arc between the 020 and 060 radials
  double leadRadials = 0;    // degrees before the 090 radial where the turn inbound begins
  double finalSeconds = 70;  // on the final course after the turn
  double mirror = 1;         // -1: the mirror image about north, anticlockwise to the 270
};

// Outbound on the 360 radial, the 8 DME arc clockwise, inbound on the 090 radial: the turn
// onto the arc begins a turn radius before the arc; on it the heading is the radial plus 90
// corrected by 20 degrees a half mile off. The mirror flies it the other way round, to 270.
FlightBuilder flyArc(const ArcFlight& how) {
  const double m = how.mirror;
  // Radials and headings as the clockwise flight sees them.
  const auto radialOf = [=](const FlightBuilder& f) {
    return std::fmod(std::atan2(m * f.place().x, f.place().y) * kDegrees + 360, 360);
  };
  const auto headingOf = [=](const FlightBuilder& f) { return m * f.heading(); };
  FlightBuilder flight({0, 5.5}, 360, 90);
  flight.straightUntil([](const FlightBuilder& f) { return f.place().y >= kArc - kRadius; });
  flight.turn(90 * m);
  flight.flyUntil([&](const FlightBuilder& f) { return radialOf(f) >= 90 - how.leadRadials; },
                  [&](const FlightBuilder& f) {
                    const double radial = radialOf(f);
                    const double wanted = radial >= 20 && radial <= 60 ? kArc + how.wideBy : kArc;
                    const double distance = std::hypot(f.place().x, f.place().y);
                    const double heading =
                        radial + 90 + std::clamp((distance - wanted) * 40, -45.0, 45.0);
                    return m * std::clamp(std::remainder(heading - headingOf(f), 360.0), -3.0, 3.0);
                  });
  flight.turn(90 * m).straight(how.finalSeconds);
  return flight;
}

TEST(ArcGrading, AnArcFlownByTheBookEitherWayPassesWithItsLeadsAtTheTurnRadius) {
  for (const double mirror : {1.0, -1.0}) {
    SCOPED_TRACE(mirror > 0 ? "clockwise" : "anticlockwise");
    const Exercise exercise =
        exerciseOf(mirror > 0 ? "ARC-R360-D8-R090-S1" : "ARC-R360-D8-R270-S1");
    const double lead = kRadius * 60 / kArc;
    const FlightBuilder flight = flyArc({0, lead, 70, mirror});
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    EXPECT_EQ(grade.overall, Overall::Passed);
    for (const Criterion& criterion : grade.criteria)
      EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.valueText;
    EXPECT_NEAR(*criterionNamed(grade, "Lead onto the arc").value, kRadius, 0.03);
    EXPECT_NEAR(*criterionNamed(grade, "Lead radial onto the final course").value, lead, 0.3);
    EXPECT_LT(*criterionNamed(grade, "Largest distance off the arc").value, 0.1);
    EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
    EXPECT_FALSE(taskDone(exercise, Standard::Faa, flyArc({0, lead, 20, mirror}).track()))
        << "not yet a minute on the final course";
    for (const EventKind kind : {EventKind::ArcTurn, EventKind::FinalTurn, EventKind::Established})
      EXPECT_TRUE(eventOf(grade, kind)) << eventName(kind);
  }
}

TEST(ArcGrading, OutsideTheBandFailsEitherStandardUnderEasaByTheTrainersOwnNumber) {
  const Exercise exercise = exerciseOf("ARC-R360-D8-R090-S1");
  const FlightBuilder flight = flyArc({1.5, kRadius * 60 / kArc, 70});
  const Grade faa = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  const Grade easa = gradeAttempt(exercise, Standard::Easa, flight.track(), false);
  const Criterion faaBand = criterionNamed(faa, "Largest distance off the arc");
  const Criterion easaBand = criterionNamed(easa, "Largest distance off the arc");
  EXPECT_NEAR(*faaBand.value, 1.5, 0.15);
  EXPECT_FALSE(faaBand.passed);
  EXPECT_EQ(faaBand.role, Role::Graded);
  EXPECT_EQ(faaBand.source, Source::FaaAcs);
  EXPECT_EQ(faa.overall, Overall::Failed);
  // The skill test names the arc but gives no figure: the trainer's mile is graded, and
  // labelled as its own.
  EXPECT_FALSE(easaBand.passed);
  EXPECT_EQ(easaBand.role, Role::Graded);
  EXPECT_EQ(easaBand.source, Source::Trainer);
  EXPECT_EQ(easa.overall, Overall::Failed);
}

TEST(ArcGrading, TurningInboundAtTheRadialItselfMissesTheLeadButNotTheCourse) {
  const Exercise exercise = exerciseOf("ARC-R360-D8-R090-S1");
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flyArc({0, 0, 70}).track(), false);
  const Criterion lead = criterionNamed(grade, "Lead radial onto the final course");
  EXPECT_NEAR(*lead.value, 0, 0.3);
  EXPECT_FALSE(lead.passed);
  EXPECT_EQ(lead.limitText, "3.6 +/- 2.25");
  EXPECT_EQ(lead.unit, "deg");
  EXPECT_EQ(grade.overall, Overall::Passed);
}

// Outbound with a 40-knot tailwind the groundspeed is 130 knots and a standard-rate turn takes
// 130 / (60 pi) = 0.69 nm: the lead is judged against that, not the still-air 0.48.
TEST(ArcGrading, TheLeadOntoTheArcIsJudgedAtTheGroundspeedFlown) {
  const Exercise exercise = exerciseOf("ARC-R360-D8-R090-S1-WIND180/40");
  const double radius = 130 / (60 * std::numbers::pi);
  struct Case {
    double lead;
    bool passes;
  };
  for (const Case& c : {Case{radius, true}, Case{kRadius - 0.2, false}}) {
    SCOPED_TRACE(c.lead);
    FlightBuilder flight({0, 5.5}, 360, 90, *exercise.wind);
    flight.straightUntil([&](const FlightBuilder& f) { return f.place().y >= kArc - c.lead; });
    flight.turn(90).straight(10);
    const Criterion lead = criterionNamed(
        gradeAttempt(exercise, Standard::Faa, flight.track(), false), "Lead onto the arc");
    EXPECT_NEAR(*lead.value, c.lead, 130.0 / 3600) << "within a second's flight";
    EXPECT_EQ(lead.passed, c.passes);
    EXPECT_EQ(lead.limitText, "0.7 +/- 0.3");
  }
}

TEST(ArcGrading, NeverJoiningTheArcFailsEveryPartOfIt) {
  const Exercise exercise = exerciseOf("ARC-R360-D8-R090-S1");
  FlightBuilder flight({0, 5.5}, 360, 90);
  flight.straight(400);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_EQ(grade.overall, Overall::Failed);
  EXPECT_EQ(criterionNamed(grade, "Lead onto the arc").valueText, "never joined the arc");
  EXPECT_EQ(criterionNamed(grade, "Largest deviation on the final course").valueText,
            "never turned inbound");
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track()));
}

}  // namespace
}  // namespace norvane::grading
