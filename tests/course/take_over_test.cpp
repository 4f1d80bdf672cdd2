#include "grading/take_over.h"

#include <gtest/gtest.h>

#include "tests/support/track_split.h"
#include "weaving_flight.h"

namespace norvane::grading {
namespace {

using test_support::splitAt;

std::vector<std::string> names(const Grade& grade) {
  std::vector<std::string> list;
  for (const Criterion& criterion : grade.criteria)
    list.push_back(criterion.name);
  return list;
}

TEST(TakeOver, LeavesOutTheCriteriaOfAPhaseBegunBeforeTheHandOver) {
  const Exercise exercise = *parseExerciseCode("VOR-R200-FROM-I45-S109").exercise;
  const Track flight = weavingFlight(exercise, 400);
  const double established =
      *criterionNamed(gradeAttempt(exercise, Standard::Faa, flight, false), "Time to establish")
           .value;

  // Taken over before the intercept is done: graded as a whole attempt from there.
  const auto [early, fromEarly] = splitAt(flight, 10);
  const Grade whole = gradeTakeOver(exercise, Standard::Faa, early, fromEarly, false);
  EXPECT_EQ(names(whole), names(gradeAttempt(exercise, Standard::Faa, fromEarly, false)));

  // Taken over once established: the intercept is not graded again, the tracking is, its
  // timers counting from the hand-over.
  const auto [late, fromLate] = splitAt(flight, established + 60);
  const Grade tracking = gradeTakeOver(exercise, Standard::Faa, late, fromLate, false);
  EXPECT_EQ(names(tracking), (std::vector<std::string>{"Largest deviation after established",
                                                       "Time within tolerance after established",
                                                       "Direction: away from the station"}));
  EXPECT_EQ(tracking.overall, Overall::Passed);
  ASSERT_FALSE(tracking.events.empty());
  EXPECT_EQ(tracking.events.front().kind, EventKind::Established);
  // Ended by ESC before its task was done again: abandoned, as any attempt.
  Track shortly = fromLate;
  shortly.samples.resize(30);
  EXPECT_EQ(gradeTakeOver(exercise, Standard::Faa, late, shortly, true).overall,
            Overall::Abandoned);
}

TEST(TakeOver, EveryExerciseHasCriteriaOfAPhaseThatATakeOverLeavesOut) {
  for (const char* code : {"VOR-R200-FROM-I45-S109", "ARC-R360-D8-R060-S501", "ORIENT-S11",
                           "TIME-NDB-S302", "HOLD-VOR-R360-RIGHT-DIRECT-S401"}) {
    const Exercise exercise = *parseExerciseCode(code).exercise;
    const Grade grade = gradeAttempt(exercise, Standard::Faa, weavingFlight(exercise, 5), false);
    int phased = 0;
    for (const Criterion& criterion : grade.criteria)
      phased += phaseBeginning(criterion.id) ? 1 : 0;
    EXPECT_GT(phased, 0) << code;
  }
}

}  // namespace
}  // namespace norvane::grading
