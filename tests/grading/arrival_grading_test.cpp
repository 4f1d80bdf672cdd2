// Course reversals and arrivals flown by plain kinematics with known answers: the taught 45/180
// and the 80/260 pass, a procedure turn beyond its distance or on the wrong side fails, one
// flown low before the fix fails; a hold in lieu entered the wrong way (graded under EASA,
// advice under the FAA); an arc flown off its band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "grading/criterion_table.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"

namespace norvane::grading {
namespace {

// Both outbound 090, the manoeuvring side north: on the ILS, and on a VOR approach from its
// FAF on the VOR's DME.
constexpr std::string_view kProcedureTurn = "ILS-C270-INSIGHT-PTL-S5";
constexpr std::string_view kVorProcedureTurn = "APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5";

// A steady pilot's turn rate toward `heading`: standard rate, less when near.
double rateToward(const FlightBuilder& flight, double heading) {
  return std::clamp(angleDifference(heading, flight.heading()), -3.0, 3.0);
}

// Holds the course line through `through`, intercepting at up to 45 degrees.
std::function<double(const FlightBuilder&)> holding(Position through, double course) {
  return [=](const FlightBuilder& flight) {
    const double cross = courseOffset(flight.place(), through, course).cross;
    return rateToward(flight, course + std::clamp(-cross * 150, -45.0, 45.0));
  };
}

// A flight of the exercise from its start, at the intercept altitude less `lowBy` feet.
Track level(const FlightBuilder& flight, double lowBy = 0) {
  Track track = flight.track();
  for (TrackSample& sample : track.samples)
    sample.altitude = kInterceptAltitudeFeet - lowBy;
  return track;
}

FlightBuilder startOf(const Exercise& exercise) {
  return FlightBuilder(exercise.startPlace, exercise.startHeading, exercise.startAirspeed);
}

bool pastFixOutbound(const FlightBuilder& flight, const ApproachLeg& leg) {
  return courseOffset(flight.place(), leg.fix, leg.inbound).along < 0;
}

struct Reversal {
  std::string what;
  double outboundSeconds = kTaughtOutboundSeconds;
  double firstTurn = -45;   // degrees, negative left: the manoeuvring side is left
  double legSeconds = 60;   // held after the first turn
  double secondTurn = 180;  // the turn back
  double lowBy = 0;         // feet below the procedure altitude all the way
  std::vector<std::pair<CriterionId, bool>> expected;
  double legWander = 0;  // degrees the leg's heading wanders off and back at 1 deg/s
};

class ProcedureTurns : public ::testing::TestWithParam<Reversal> {};

// Over the fix outbound, the reversal, then the inbound course held to 2 nm past the fix.
void judgeReversal(const Reversal& row, const Exercise& exercise) {
  const ApproachLeg leg = *arrivalLeg(exercise);
  FlightBuilder flight = startOf(exercise);
  flight.straightUntil([&](const FlightBuilder& f) { return pastFixOutbound(f, leg); })
      .straight(row.outboundSeconds)
      .turn(row.firstTurn)
      .straight(row.legSeconds / 3)
      .turn(row.legWander, 1)
      .straight(row.legSeconds / 3)
      .turn(-row.legWander, 1)
      .straight(row.legSeconds / 3)
      .turn(row.secondTurn)
      .flyUntil(
          [&](const FlightBuilder& f) {
            return courseOffset(f.place(), leg.fix, leg.inbound).along > 2;
          },
          holding(leg.fix, leg.inbound));
  for (const Standard standard : {Standard::Faa, Standard::Easa}) {
    SCOPED_TRACE(std::string(standardName(standard)));
    const Grade grade = gradeAttempt(exercise, standard, level(flight, row.lowBy), false);
    for (const auto& [id, passed] : row.expected) {
      const Criterion criterion = criterionNamed(grade, criterionSpec(id).storedName);
      EXPECT_EQ(criterion.passed, passed)
          << criterion.name << ": " << criterion.valueText << " against " << criterion.limitText;
      EXPECT_EQ(criterion.role, Role::Graded) << criterion.name;
    }
    EXPECT_FALSE(eventOf(grade, EventKind::StationPassage) == std::nullopt) << "the fix outbound";
  }
}

// Alike on the ILS and on a VOR approach.
TEST_P(ProcedureTurns, AreJudgedOnSideDistanceAndIntercept) {
  for (const std::string_view code : {kProcedureTurn, kVorProcedureTurn}) {
    SCOPED_TRACE(std::string(code));
    judgeReversal(GetParam(), exerciseOf(std::string(code)));
  }
}

constexpr auto kSide = CriterionId::ReversalSide;
constexpr auto kDistance = CriterionId::ReversalDistance;
constexpr auto kIntercept = CriterionId::ReversalIntercept;
constexpr auto kOutbound = CriterionId::OutboundFromFix;
constexpr auto kLow = CriterionId::BelowProcedureAltitude;
constexpr auto kLeg = CriterionId::ReversalHeading;

INSTANTIATE_TEST_SUITE_P(
    Arrivals, ProcedureTurns,
    ::testing::Values(
        Reversal{"the taught 45/180",
                 kTaughtOutboundSeconds,
                 -45,
                 60,
                 180,
                 0,
                 {{kSide, true},
                  {kDistance, true},
                  {kIntercept, true},
                  {kOutbound, true},
                  {kLow, true}}},
        Reversal{"an 80/260",
                 60,
                 -80,
                 0,
                 260,
                 0,
                 {{kSide, true}, {kDistance, true}, {kIntercept, true}, {kLow, true}}},
        Reversal{"a 45/180 on the non-manoeuvring side",
                 kTaughtOutboundSeconds,
                 45,
                 60,
                 -180,
                 0,
                 {{kSide, false}, {kDistance, true}}},
        Reversal{"an 80/260 on the non-manoeuvring side", 60, 80, 0, -260, 0, {{kSide, false}}},
        Reversal{"a 45/180 after six minutes outbound",
                 360,
                 -45,
                 60,
                 180,
                 0,
                 {{kSide, true}, {kDistance, false}}},
        Reversal{"a turn back over the fix, the course met past it",
                 0,
                 -180,
                 0,
                 0,
                 0,
                 {{kSide, true}, {kDistance, true}, {kIntercept, false}}},
        Reversal{"a 45/180 whose leg wanders 20 degrees",
                 kTaughtOutboundSeconds,
                 -45,
                 60,
                 180,
                 0,
                 {{kSide, true}, {kLeg, false}},
                 20},
        Reversal{"a 45/180 flown 50 ft below the procedure altitude",
                 kTaughtOutboundSeconds,
                 -45,
                 60,
                 180,
                 50,
                 {{kSide, true}, {kLow, false}}}),
    [](const ::testing::TestParamInfo<Reversal>& info) {
      std::string name;
      for (const char c : info.param.what)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

// A hold in lieu at the fix with right turns, inbound 270, arrived on 135: the sector calls for
// a parallel entry. Flown as a teardrop, the entry is wrong: graded under EASA, advice under the
// FAA; flown as a parallel it is right. Either way the approach goes on from the turn inbound.
TEST(HoldInLieu, TheEntryIsTheSectorsGradedUnderEasaAndAdviceUnderTheFaa) {
  Exercise exercise = exerciseOf("ILS-C270-INSIGHT-HOLDR-S5");
  const ApproachLeg leg = ilsLeg(exercise);
  exercise.startHeading = 135;
  exercise.startPlace = moved(leg.fix, exercise.startHeading + 180, 3);
  const auto over = [&](const FlightBuilder& f) {
    return courseOffset(f.place(), leg.fix, exercise.startHeading).along > 0;
  };
  const auto back = [&](const FlightBuilder& f) {
    return courseOffset(f.place(), leg.fix, leg.inbound).along > 1;
  };
  FlightBuilder teardrop = startOf(exercise);
  teardrop.straightUntil(over)
      .turnTo(60, 3, -1)
      .straight(60)
      .turnTo(leg.inbound - 30, 3, 1)
      .flyUntil(back, holding(leg.fix, leg.inbound));
  FlightBuilder parallel = startOf(exercise);
  parallel.straightUntil(over)
      .turnTo(90, 3, -1)
      .straight(60)
      .turnTo(225, 3, -1)
      .flyUntil(back, holding(leg.fix, leg.inbound));
  struct Case {
    const FlightBuilder* flight;
    Standard standard;
    std::string valueText;
    bool passed;
    Role role;
  };
  for (const Case& row : {Case{&teardrop, Standard::Easa, "teardrop", false, Role::Graded},
                          Case{&teardrop, Standard::Faa, "teardrop", false, Role::Advisory},
                          Case{&parallel, Standard::Easa, "parallel", true, Role::Graded}}) {
    SCOPED_TRACE(row.valueText + " " + std::string(standardName(row.standard)));
    const Grade grade = gradeAttempt(exercise, row.standard, level(*row.flight), false);
    const Criterion entry = criterionNamed(grade, criterionSpec(CriterionId::HoldEntry).storedName);
    EXPECT_EQ(entry.valueText, row.valueText);
    EXPECT_EQ(entry.passed, row.passed) << entry.limitText;
    EXPECT_EQ(entry.role, row.role);
    EXPECT_TRUE(
        criterionNamed(grade, criterionSpec(CriterionId::HoldingAirspace).storedName).passed);
    EXPECT_TRUE(eventOf(grade, EventKind::EntryFlown)) << "back over the fix inbound";
    EXPECT_TRUE(eventOf(grade, EventKind::LocalizerAlive)) << "the approach went on";
  }
}

// Round the 12 DME arc from the 030 radial onto the final approach course 270 (the 090 radial),
// `off` nm outside it.
Track arcFlown(const Exercise& exercise, double off) {
  const ApproachLeg leg = ilsLeg(exercise);
  const double distance = exercise.approach.arrival.arcNm + off;
  FlightBuilder flight(moved(leg.dme, exercise.approach.arrival.arcRadial, distance),
                       exercise.startHeading, exercise.startAirspeed);
  flight
      .flyUntil([&](const FlightBuilder& f) { return bearingTo(leg.dme, f.place()) >= 87; },
                [&](const FlightBuilder& f) {
                  const double radial = bearingTo(leg.dme, f.place());
                  const double outside = distanceBetween(f.place(), leg.dme) - distance;
                  return rateToward(f, radial + 90 + std::clamp(outside * 30, -30.0, 30.0));
                })
      .flyUntil([&](const FlightBuilder& f) { return distanceBetween(f.place(), leg.dme) < 8; },
                holding(leg.fix, leg.inbound));
  return level(flight);
}

TEST(ArcArrival, IsJudgedOnTheArcsBandUnderEitherStandard) {
  const Exercise exercise = exerciseOf("ILS-C270-INSIGHT-ARC-D12-R030-S5");
  for (const Standard standard : {Standard::Faa, Standard::Easa}) {
    SCOPED_TRACE(std::string(standardName(standard)));
    const std::string name(criterionSpec(CriterionId::ArcDistance).storedName);
    const Criterion on =
        criterionNamed(gradeAttempt(exercise, standard, arcFlown(exercise, 0), false), name);
    EXPECT_TRUE(on.passed) << on.valueText;
    const Criterion off =
        criterionNamed(gradeAttempt(exercise, standard, arcFlown(exercise, 1.5), false), name);
    EXPECT_FALSE(off.passed) << off.valueText;
    EXPECT_NEAR(*off.value, 1.5, 0.1);
    const Grade grade = gradeAttempt(exercise, standard, arcFlown(exercise, 0), false);
    EXPECT_TRUE(eventOf(grade, EventKind::LocalizerAlive));
    const Criterion altitude =
        criterionNamed(grade, criterionSpec(CriterionId::BelowProcedureAltitude).storedName);
    EXPECT_TRUE(altitude.passed);
  }
}

// A procedure turn begins inside the FAF, heading outbound: on a non-precision approach whose
// MAP lies farther out than the start (MAPD3.0 from a VOR on the field, 3.5 nm to the
// threshold), the flight outbound has neither passed the FAF nor reached the MAP, and the task
// is not done until the MAP is reached inbound.
TEST(ProcedureTurnOnANonPrecisionApproach, IsNotOverBeforeTheFafInbound) {
  const Exercise exercise = exerciseOf("APP-VOR-C270-MAPD3.0-MDA480-INSIGHT-PTL-S5");
  const ApproachLeg leg = *arrivalLeg(exercise);
  FlightBuilder outbound = startOf(exercise);
  outbound.straight(30);
  const Track early = level(outbound);
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, early));
  const Grade grade = gradeAttempt(exercise, Standard::Faa, early, false);
  EXPECT_FALSE(eventOf(grade, EventKind::FinalApproachFix));
  EXPECT_FALSE(eventOf(grade, EventKind::MissedApproachPoint));

  // The whole reversal, then inbound past the MAP: done there.
  FlightBuilder whole = startOf(exercise);
  whole.straightUntil([&](const FlightBuilder& f) { return pastFixOutbound(f, leg); })
      .straight(kTaughtOutboundSeconds)
      .turn(-45)
      .straight(60)
      .turn(180)
      .flyUntil(
          [&](const FlightBuilder& f) {
            return courseOffset(f.place(), leg.fix, leg.inbound).along > 2;
          },
          holding(leg.fix, leg.inbound));
  const Track flown = level(whole);
  EXPECT_TRUE(taskDone(exercise, Standard::Faa, flown));
  const Grade judged = gradeAttempt(exercise, Standard::Faa, flown, false);
  ASSERT_TRUE(eventOf(judged, EventKind::FinalApproachFix));
  EXPECT_GT(eventOf(judged, EventKind::FinalApproachFix)->time,
            eventOf(judged, EventKind::InboundTurn)->time);
}

// Vectors grade as they always did: the vectors' heading, none of the arrival's criteria.
TEST(VectorsArrival, KeepsTheVectorsCriteriaAndNoneOfTheReversals) {
  const Exercise exercise = exerciseOf("ILS-C270-INSIGHT-S5");
  FlightBuilder flight = startOf(exercise);
  flight.straight(60);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, level(flight), false);
  std::vector<CriterionId> ids;
  for (const Criterion& criterion : grade.criteria)
    ids.push_back(criterion.id);
  EXPECT_NE(std::find(ids.begin(), ids.end(), CriterionId::VectorHeading), ids.end());
  for (const CriterionId own : {kSide, kDistance, kIntercept, kOutbound, kLow, kLeg})
    EXPECT_EQ(std::find(ids.begin(), ids.end(), own), ids.end());
}

}  // namespace
}  // namespace norvane::grading
