// Every textbook hold entry, flown over the trainer's world: the direct, teardrop and parallel
// sectors, either turns, at 60, 100 and 160 knots, in calm air and in winds of 20 and 30 knots
// (at most a quarter of the airspeed, where the taught triple correction holds) from eight
// directions. Each stays in the holding airspace and is recognised as the entry flown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grading/grade.h"
#include "textbook_flights.h"

namespace norvane::training {
namespace {

using grading::HoldEntry;

struct SweepCase {
  double airspeed;
  double windKnots;
  double windFrom;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
  *out << c.airspeed << " kt, wind " << c.windFrom << "/" << c.windKnots;
}

std::vector<SweepCase> sweepCases() {
  std::vector<SweepCase> cases;
  for (const double airspeed : {60.0, 100.0, 160.0}) {
    cases.push_back({airspeed, 0, 0});
    for (const double knots : {20.0, 30.0}) {
      if (knots > airspeed / 4) continue;
      for (int direction = 0; direction < 8; ++direction)
        cases.push_back({airspeed, knots, 45.0 * direction});
    }
  }
  return cases;
}

// The hold, with the aircraft two minutes out on `heading` at `airspeed`, placed upwind so
// that holding the heading brings it over the fix.
grading::Exercise holdArriving(grading::TurnDirection turns, double heading, const SweepCase& c) {
  std::string code = "HOLD-VOR-R030-";
  code += turns == grading::TurnDirection::Right ? "RIGHT" : "LEFT";
  code += "-H360-S8";
  grading::Exercise exercise = *grading::parseExerciseCode(code).exercise;
  if (c.windKnots > 0) exercise.wind = grading::Wind{c.windFrom, c.windKnots};
  exercise.startAirspeed = c.airspeed;
  exercise.startHeading = heading;
  exercise.hold.arrivalHeading = grading::displayDegrees(heading);
  constexpr double kArrivalSeconds = 120;
  const grading::Position v =
      grading::groundVelocity(heading, c.airspeed, exercise.wind.value_or(grading::Wind{}));
  const grading::Position fix = exercise.stations.front().place;
  exercise.startPlace = {fix.x - v.x * kArrivalSeconds / 3600,
                         fix.y - v.y * kArrivalSeconds / 3600};
  return exercise;
}

class HoldEntrySweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(HoldEntrySweep, EveryTextbookEntryStaysInTheAirspaceAndIsRecognised) {
  const SweepCase& c = GetParam();
  // Sector angles well inside each sector (the edge bands accept either neighbour).
  const std::vector<std::pair<double, HoldEntry>> arrivals = {
      {300, HoldEntry::Direct},   {330, HoldEntry::Direct},   {0, HoldEntry::Direct},
      {45, HoldEntry::Direct},    {95, HoldEntry::Direct},    {120, HoldEntry::Teardrop},
      {145, HoldEntry::Teardrop}, {170, HoldEntry::Teardrop}, {195, HoldEntry::Parallel},
      {240, HoldEntry::Parallel}, {280, HoldEntry::Parallel},
  };
  for (const grading::TurnDirection turns :
       {grading::TurnDirection::Right, grading::TurnDirection::Left}) {
    for (const auto& [sector, entry] : arrivals) {
      const double inbound = 210;
      const double heading = grading::headingForSectorAngle(sector, inbound, turns);
      const grading::Exercise exercise = holdArriving(turns, heading, c);
      SCOPED_TRACE(testing::Message() << grading::turnDirectionName(turns) << " turns, sector "
                                      << sector << ", heading " << heading);
      WorldPilot pilot(exercise);
      EXPECT_EQ(flyHold(pilot, grading::Standard::Easa), entry);
      const grading::Grade grade =
          grading::gradeAttempt(exercise, grading::Standard::Easa, pilot.track(), false);
      for (const grading::Criterion& criterion : grade.criteria) {
        if (criterion.id == grading::CriterionId::HoldingAirspace) {
          EXPECT_TRUE(criterion.passed) << criterion.valueText << " nm outside";
        }
        if (criterion.id == grading::CriterionId::HoldEntry) {
          EXPECT_EQ(criterion.valueText, grading::holdEntryName(entry)) << criterion.limitText;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndWinds, HoldEntrySweep, ::testing::ValuesIn(sweepCases()));

}  // namespace
}  // namespace norvane::training
