#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "grading/grade.h"

namespace norvane::grading {
namespace {

// Held west of the fix on the 270 radial: inbound course 090. With right turns the holding
// side is south of the inbound course; left turns mirror every flight about it (y to -y, a
// heading h to 180 - h, right turns to left).
constexpr Position kFix{0, 0};

struct Side {
  TurnDirection turns = TurnDirection::Right;
  double sign() const { return turns == TurnDirection::Right ? 1.0 : -1.0; }
  double heading(double rightTurnsHeading) const {
    return turns == TurnDirection::Right ? rightTurnsHeading
                                         : std::fmod(540.0 - rightTurnsHeading, 360.0);
  }
  int turn(int rightTurnsDirection) const { return rightTurnsDirection * static_cast<int>(sign()); }
  // North of the inbound course as right turns see it: toward the non-holding side.
  double y(const FlightBuilder& f) const { return sign() * f.place().y; }
};
constexpr Side kRightTurns{TurnDirection::Right};

std::string holdCode(int arrivalHeading, Side side = kRightTurns) {
  char code[64];
  std::snprintf(code, sizeof code, "HOLD-VOR-R270-%s-H%03d-S1",
                side.turns == TurnDirection::Right ? "RIGHT" : "LEFT",
                displayDegrees(side.heading(arrivalHeading)));
  return code;
}

// Two minutes out on the arrival heading, then over the fix.
FlightBuilder arriving(double heading, Side side = kRightTurns, double sampleSeconds = 1.0) {
  const double radians = (side.heading(heading) + 180.0) * std::numbers::pi / 180.0;
  FlightBuilder flight({3.0 * std::sin(radians), 3.0 * std::cos(radians)}, side.heading(heading),
                       90, {}, sampleSeconds);
  flight.straight(120);
  return flight;
}

// Steers onto the inbound course 090 (y = 0) and along it over the fix, ending a second past.
void inboundToFix(FlightBuilder& flight, Side side = kRightTurns) {
  flight.flyUntil([](const FlightBuilder& f) { return f.place().x >= 0; },
                  [=](const FlightBuilder& f) {
                    const double wanted =
                        90 + side.sign() * std::clamp(side.y(f) * 60, -45.0, 45.0);
                    return std::clamp(wanted - f.heading(), -3.0, 3.0);
                  });
  flight.straight(1);
}

// One circuit of the pattern from over the fix: turn outbound, a leg steered onto the
// outbound track two turn radii on the holding side, turn inbound and on to the fix.
void flyCircuit(FlightBuilder& flight, double outboundSeconds = 60, Side side = kRightTurns) {
  const double outboundTrack = -2 * 90 / (60 * std::numbers::pi);
  const auto steer = [=](const FlightBuilder& f) {
    const double wanted =
        270 - side.sign() * std::clamp((side.y(f) - outboundTrack) * 60, -30.0, 30.0);
    return std::clamp(wanted - f.heading(), -3.0, 3.0);
  };
  // Timed from abeam the fix, or from the end of the turn when that comes later.
  flight.turnTo(270, 3, side.turn(+1))
      .flyUntil([](const FlightBuilder& f) { return f.place().x <= 0; }, steer);
  flight.fly(outboundSeconds, steer);
  flight.turnTo(90, 3, side.turn(+1));
  inboundToFix(flight, side);
}

struct EntryCase {
  std::string name;
  int arrivalHeading;                               // as right turns see it
  std::function<void(FlightBuilder&, Side)> entry;  // from over the fix back to over it
  std::string flown;
  bool recommended;  // the entry flown is one the arrival heading calls for
};

TEST(HoldGrading, EachEntryFlownIsRecognisedAndJudgedAgainstTheArrivalForEitherTurns) {
  // Flown after the fix: the headings as right turns see them, mirrored for left turns.
  const auto teardropFrom = [](int firstTurn) {
    return [=](FlightBuilder& f, Side side) {
      if (firstTurn != 0) f.turnTo(side.heading(240), 3, side.turn(firstTurn));
      f.straight(60).turnTo(90, 3, side.turn(+1));
      inboundToFix(f, side);
    };
  };
  const auto parallel = [](FlightBuilder& f, Side side) {
    f.turnTo(270, 3, side.turn(-1)).straight(60).turnTo(side.heading(135), 3, side.turn(-1));
    inboundToFix(f, side);
  };
  const std::vector<EntryCase> cases = {
      {"direct", 90, [](FlightBuilder& f, Side side) { flyCircuit(f, 60, side); }, "direct", true},
      {"teardrop", 240, teardropFrom(0), "teardrop", true},
      {"parallel", 330, parallel, "parallel", true},
      {"teardrop where direct is called for", 190, teardropFrom(+1), "teardrop", false},
      {"teardrop within five degrees of the parallel edge", 273, teardropFrom(-1), "teardrop",
       true},
      {"parallel within five degrees of the teardrop edge", 273, parallel, "parallel", true},
  };
  for (const Side side : {Side{TurnDirection::Right}, Side{TurnDirection::Left}}) {
    for (const EntryCase& c : cases) {
      SCOPED_TRACE(c.name + ", " + std::string(turnDirectionName(side.turns)) + " turns");
      const Exercise exercise = exerciseOf(holdCode(c.arrivalHeading, side));
      FlightBuilder flight = arriving(c.arrivalHeading, side);
      c.entry(flight, side);
      EXPECT_FALSE(taskDone(exercise, Standard::Faa, flight.track())) << "the entry alone";
      flyCircuit(flight, 60, side);
      EXPECT_TRUE(taskDone(exercise, Standard::Faa, flight.track()));
      const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
      const Criterion entry = criterionNamed(grade, "Entry (recommended for the arrival)");
      EXPECT_EQ(entry.valueText, c.flown);
      EXPECT_EQ(entry.passed, c.recommended) << entry.limitText;
      EXPECT_EQ(entry.role, Role::Advisory);
      EXPECT_EQ(entry.source, Source::IcaoProcedures);
      // Every entry here stays in the holding airspace, and the circuit is flown to the book:
      // the recommended entry is advice and never fails the attempt.
      EXPECT_EQ(grade.overall, Overall::Passed);
      for (const Criterion& criterion : grade.criteria) {
        if (criterion.role != Role::Advisory) {
          EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.valueText;
        }
      }
      // Within the seconds the one-second samples and the steering onto the course take.
      EXPECT_NEAR(*criterionNamed(grade, "Outbound time (wind adjusted)").value, 60, 3);
      EXPECT_NEAR(*criterionNamed(grade, "Inbound leg time").value, 60, 3);
      EXPECT_NEAR(*criterionNamed(grade, "Rate of the turns").value, 3, 0.05);
      for (const EventKind kind :
           {EventKind::EntryBegan, EventKind::EntryFlown, EventKind::OutboundTiming,
            EventKind::InboundTurn, EventKind::StationPassage})
        EXPECT_TRUE(eventOf(grade, kind)) << eventName(kind);
      EXPECT_NEAR(eventOf(grade, EventKind::EntryBegan)->time, 120, 0.5);
    }
  }
}

TEST(HoldGrading, TheEntryCriterionNamesBothEntriesNearAnEdgeAndTheHeadingAtTheFix) {
  const Exercise exercise = exerciseOf(holdCode(273));
  FlightBuilder flight = arriving(273);
  flight.turnTo(270, 3, -1).straight(60).turnTo(135, 3, -1).flyTo(kFix).straight(1);
  const Criterion entry =
      criterionNamed(gradeAttempt(exercise, Standard::Faa, flight.track(), false),
                     "Entry (recommended for the arrival)");
  EXPECT_EQ(entry.limitText, "parallel or teardrop (heading 273 at the fix)");
}

TEST(HoldGrading, LeavingTheHoldingAirspaceFailsTheStandard) {
  const Exercise exercise = exerciseOf(holdCode(90));
  FlightBuilder flight = arriving(90);
  flyCircuit(flight);
  flyCircuit(flight, 150);  // two and a half minutes outbound
  const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
  EXPECT_EQ(grade.overall, Overall::Failed);
  const Criterion airspace = criterionNamed(grade, "Largest distance outside the holding airspace");
  EXPECT_FALSE(airspace.passed);
  EXPECT_EQ(airspace.source, Source::Trainer) << "the ACS gives no geometry";
  EXPECT_EQ(airspace.role, Role::Graded);
  // 90 seconds too long at 90 knots, less the half mile the airspace reaches beyond the
  // still-air pattern in calm air.
  EXPECT_NEAR(*airspace.value, 90.0 / 40 - 0.5, 0.1);
  EXPECT_FALSE(criterionNamed(grade, "Outbound time (wind adjusted)").passed);
  EXPECT_FALSE(criterionNamed(grade, "Inbound leg time").passed);
}

TEST(HoldGrading, NeverReachingTheFixGradesNothingAsFlown) {
  const Exercise exercise = exerciseOf(holdCode(90));
  FlightBuilder flight({-3, 2}, 90, 90);  // two miles north of the fix, passing it by
  flight.straight(300);
  const Grade grade = gradeAttempt(exercise, Standard::Easa, flight.track(), false);
  EXPECT_EQ(grade.overall, Overall::Failed);
  EXPECT_EQ(criterionNamed(grade, "Entry (recommended for the arrival)").valueText,
            "never over the fix");
  EXPECT_EQ(criterionNamed(grade, "Inbound leg time").valueText, "no circuit flown");
  EXPECT_FALSE(taskDone(exercise, Standard::Easa, flight.track()));
}

TEST(HoldGrading, InWindTheOutboundLegTriplesTheInboundCorrection) {
  // Wind from the north across the inbound course 090: the inbound leg heads left of it by the
  // drift, the outbound leg three times that to the right of 270, 38 degrees: the entry is
  // still told by the track it made good.
  const Wind wind{360, 20};
  const double drift = std::asin(20.0 / 90.0) * 180.0 / std::numbers::pi;
  const Exercise exercise = exerciseOf(holdCode(90) + "-WIND360/20");
  FlightBuilder flight({-3.0, 0.0}, 90 - drift, 90, wind);
  flight.straightUntil([](const FlightBuilder& f) { return f.place().x >= 0; });
  for (int circuit = 0; circuit < 2; ++circuit) {
    flight.turnTo(270 + 3 * drift, 3, +1).straight(60).turnTo(90 - drift, 3, +1);
    flight.straightUntil([](const FlightBuilder& f) { return f.place().x >= 0; }).straight(3);
  }
  for (const Standard standard : {Standard::Faa, Standard::Easa}) {
    const Grade grade = gradeAttempt(exercise, standard, flight.track(), false);
    const Criterion heading = criterionNamed(grade, "Outbound heading off the wind-corrected one");
    EXPECT_NEAR(*heading.value, 0, 0.5);
    EXPECT_TRUE(heading.passed);
    EXPECT_EQ(heading.role, Role::Graded);
    EXPECT_EQ(criterionNamed(grade, "Entry (recommended for the arrival)").valueText, "direct");
  }
  // Without the correction the heading is judged off by the tripled drift.
  FlightBuilder uncorrected({-3.0, 0.0}, 90 - drift, 90, wind);
  uncorrected.straightUntil([](const FlightBuilder& f) { return f.place().x >= 0; });
  for (int circuit = 0; circuit < 2; ++circuit) {
    uncorrected.turnTo(270, 3, +1).straight(60).turnTo(90 - drift, 3, +1).flyTo(kFix).straight(3);
  }
  const Criterion heading =
      criterionNamed(gradeAttempt(exercise, Standard::Faa, uncorrected.track(), false),
                     "Outbound heading off the wind-corrected one");
  ASSERT_TRUE(heading.value) << heading.valueText;
  EXPECT_NEAR(*heading.value, 3 * drift, 0.5);
  EXPECT_FALSE(heading.passed);
}

// Along the course the wind changes the groundspeeds and drifts both turns, which end where
// they began in the moving air. Headwind inbound (wind from 090 at 15, groundspeeds 75 in and
// 105 out): the turn at the fix drifts the aircraft past abeam, so timing starts at its end,
// and the outbound leg makes good a minute at 75 less both turns' drift, 0.75 nm, 25.7 s.
// Tailwind inbound (from 270): timed from abeam, a minute at 105 plus the far turn's drift,
// 2 nm at 75 knots, 96 s.
TEST(HoldGrading, AlongTheCourseTheWindAdjustedOutboundTimeGivesAMinuteInbound) {
  struct Case {
    int windFrom;
    double outboundSeconds;
  };
  for (const Case& c : {Case{90, 4500.0 / 175}, Case{270, 96}}) {
    SCOPED_TRACE(c.windFrom);
    char code[64];
    std::snprintf(code, sizeof code, "HOLD-VOR-R270-RIGHT-H090-S1-WIND%03d/15", c.windFrom);
    const Exercise exercise = exerciseOf(code);
    FlightBuilder flight({-3.0, 0.0}, 90, 90, *exercise.wind);
    flight.straightUntil([](const FlightBuilder& f) { return f.place().x >= 0; }).straight(1);
    flyCircuit(flight, c.outboundSeconds);
    flyCircuit(flight, c.outboundSeconds);
    const Grade grade = gradeAttempt(exercise, Standard::Faa, flight.track(), false);
    const Criterion outbound = criterionNamed(grade, "Outbound time (wind adjusted)");
    EXPECT_NEAR(*outbound.value, c.outboundSeconds, 2);
    EXPECT_TRUE(outbound.passed) << outbound.limitText;
    EXPECT_NEAR(*criterionNamed(grade, "Inbound leg time").value, 60, 3);
    EXPECT_EQ(grade.overall, Overall::Passed);
  }
}

TEST(HoldGrading, SamplesEveryPassOrEverySecondGradeAlike) {
  const Exercise exercise = exerciseOf(holdCode(330));
  std::vector<Grade> grades;
  for (const double spacing : {0.01, 1.0}) {
    FlightBuilder flight = arriving(330, kRightTurns, spacing);
    flight.turnTo(270, 3, -1).straight(60).turnTo(135, 3, -1).flyTo(kFix).straight(1);
    flyCircuit(flight);
    grades.push_back(gradeAttempt(exercise, Standard::Faa, flight.track(), false));
  }
  ASSERT_EQ(grades[0].criteria.size(), grades[1].criteria.size());
  for (std::size_t i = 0; i < grades[0].criteria.size(); ++i) {
    const Criterion& fine = grades[0].criteria[i];
    const Criterion& coarse = grades[1].criteria[i];
    SCOPED_TRACE(fine.name);
    EXPECT_EQ(fine.passed, coarse.passed);
    EXPECT_EQ(fine.value.has_value(), coarse.value.has_value());
    if (fine.value && coarse.value) {
      EXPECT_NEAR(*fine.value, *coarse.value, 1.0);
    }
  }
  EXPECT_EQ(grades[0].overall, grades[1].overall);
}

}  // namespace
}  // namespace norvane::grading
