/*
 * Checks what the debrief draws and says from a graded attempt: strip charts, the legs of a hold
 * and the coaching lines. The chart tests fly a made weaving track, grade it and compare the two
 * results, so that chart and grade cannot drift apart. The other two build a Grade by hand, which
 * fixes the times and verdicts they expect.
 */
#include "grading/debrief_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "weaving_flight.h"

namespace norvane::grading {
namespace {

TEST(StripChart, ShowsTheDeviationTheGradingJudged) {
  const Exercise exercise = *parseExerciseCode("VOR-R200-FROM-I45-S109-WIND290/20").exercise;
  const Track track = weavingFlight(exercise, 300);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, track, false);
  const std::vector<StripChart> charts = stripCharts(exercise, Standard::Faa, track, grade);
  ASSERT_EQ(charts.size(), 1u);
  const StripChart& chart = charts[0];
  EXPECT_EQ(chart.title, "Course 200");
  EXPECT_EQ(chart.unit, "deg");
  EXPECT_EQ(chart.tolerance, 7.5);
  EXPECT_EQ(chart.points.size(), track.samples.size());
  ASSERT_TRUE(chart.establishedTime);
  EXPECT_DOUBLE_EQ(*chart.establishedTime, *criterionNamed(grade, "Time to establish").value);

  // The grade's figures are worked out again from the chart's points alone. Points before the
  // course was established, and those without a deviation, are left out of both the largest value
  // and the share.
  double largest = 0;
  int within = 0;
  int counted = 0;
  for (const ChartPoint& point : chart.points) {
    if (point.time < *chart.establishedTime || !point.deviation) continue;
    largest = std::max(largest, std::abs(*point.deviation));
    ++counted;
    within += std::abs(*point.deviation) <= chart.tolerance;
  }
  EXPECT_GT(largest, 1.0) << "the weave shows on the chart";
  EXPECT_NEAR(largest, *criterionNamed(grade, "Largest deviation after established").value, 1e-9);
  // This share counts points equally, so it is allowed to differ from the criterion by one
  // percentage point.
  EXPECT_NEAR(100.0 * within / counted,
              *criterionNamed(grade, "Time within tolerance after established").value, 1.0);
}

TEST(StripChart, NoneForTheExercisesWithoutACourseToTrack) {
  for (const char* code : {"ORIENT-S11", "TIME-NDB-S302", "HOLD-VOR-R360-RIGHT-DIRECT-S401"}) {
    const Exercise exercise = *parseExerciseCode(code).exercise;
    const Track track = weavingFlight(exercise, 10);
    EXPECT_TRUE(stripCharts(exercise, Standard::Faa, track,
                            gradeAttempt(exercise, Standard::Faa, track, false))
                    .empty())
        << code;
  }
}

TEST(HoldLegs, FollowTheEventsOfTheHoldWithTheirTimes) {
  // A leg lasts from its event to the next, so the entry runs from 40 to 160, 120 seconds. The
  // last runs to the 400 passed in: 400 - 370 = 30. Established begins no leg, so six events give
  // five legs.
  Grade grade;
  grade.events = {{EventKind::Established, 5, {}},   {EventKind::EntryBegan, 40, {}},
                  {EventKind::EntryFlown, 160, {}},  {EventKind::OutboundTiming, 190, {}},
                  {EventKind::InboundTurn, 250, {}}, {EventKind::StationPassage, 370, {}}};
  const std::vector<HoldLeg> legs = holdLegs(grade, 400);
  ASSERT_EQ(legs.size(), 5u);
  const struct {
    const char* name;
    double begins, seconds;
  } expected[] = {{"entry", 40, 120},
                  {"turn outbound", 160, 30},
                  {"outbound leg", 190, 60},
                  {"turn and inbound leg", 250, 120},
                  {"after the circuit", 370, 30}};
  for (std::size_t i = 0; i < legs.size(); ++i) {
    EXPECT_EQ(legs[i].name, expected[i].name);
    EXPECT_EQ(legs[i].begins, expected[i].begins);
    EXPECT_EQ(legs[i].seconds, expected[i].seconds);
  }
  EXPECT_TRUE(holdLegs(Grade{}, 400).empty()) << "never reached the fix";
}

TEST(Coaching, ALineForEachFailedCriterionInTheBooksWords) {
  Book book;
  // Only the overshoot is coached in the book. The failed leg time therefore falls back to its
  // name, value and wanted range, and the intercept angle, which passed, gets no line.
  book.coaching.emplace(CriterionId::Overshoot, "Lead the turn.");
  Grade grade;
  grade.criteria = {{CriterionId::Overshoot, "Overshoot", 12.0, "12", "at most 10", "deg",
                     Source::Trainer, Role::Advisory, false, std::nullopt},
                    {CriterionId::InterceptAngle, "Intercept angle", 45.0, "45", "20 to 90", "deg",
                     Source::Trainer, Role::Advisory, true, std::nullopt},
                    {CriterionId::InboundLegTime, "Inbound leg time", 80.0, "80", "60 within 15",
                     "s", Source::Trainer, Role::Advisory, false, std::nullopt}};
  EXPECT_EQ(
      coachingLines(grade, book),
      (std::vector<std::string>{"Lead the turn.", "Inbound leg time: 80, wanted 60 within 15"}));
}

}  // namespace
}  // namespace norvane::grading
