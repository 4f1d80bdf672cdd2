// The boundaries of the rules, on hand-made tracks whose times are exact: fifteen seconds
// within tolerance establish and a pass less does not; a value that reads as its limit meets
// it and a tenth more does not.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "grade_lookup.h"
#include "grading/grade.h"

namespace norvane::grading {
namespace {

// Outbound on the 090 radial, three to eight miles out, a sample at each of `times`: on the
// course from `onFrom` seconds for `onFor` seconds, twelve degrees off it otherwise.
Track outboundOn090(const std::vector<double>& times, double onFrom, double onFor) {
  Track track;
  for (const double time : times) {
    TrackSample sample;
    sample.time = time;
    const double east = 3 + time / 40;
    const bool on = time >= onFrom && time <= onFrom + onFor;
    sample.position = {east, on ? 0.0 : -east * std::tan(12 * std::numbers::pi / 180)};
    sample.heading = 90;
    sample.airspeed = 90;
    track.samples.push_back(sample);
  }
  return track;
}

std::vector<double> everySecond(int seconds) {
  std::vector<double> times;
  for (int t = 0; t <= seconds; ++t)
    times.push_back(t);
  return times;
}

TEST(GradingBoundaries, FifteenSecondsWithinToleranceEstablishAndFourteenDoNot) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  struct Case {
    double onFor;
    bool established;
  };
  for (const Case& c : {Case{15, true}, Case{14, false}}) {
    SCOPED_TRACE(c.onFor);
    const Grade grade =
        gradeAttempt(exercise, Standard::Faa, outboundOn090(everySecond(120), 20, c.onFor), false);
    const Criterion time = criterionNamed(grade, "Time to establish");
    EXPECT_EQ(time.value.has_value(), c.established) << time.valueText;
    if (c.established) {
      EXPECT_EQ(*time.value, 35) << "established where the fifteen seconds end";
    }
  }
}

TEST(GradingBoundaries, EstablishedAtTheTimeLimitMeetsItAndATenthLaterDoesNot) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  struct Case {
    double runStart;  // established fifteen seconds later
    bool withinLimit;
  };
  for (const Case& c : {Case{165, true}, Case{165.1, false}}) {
    SCOPED_TRACE(c.runStart);
    std::vector<double> times = everySecond(165);
    for (double t = c.runStart; t <= 240; t += 1)
      if (t > 165) times.push_back(t);
    const Grade grade =
        gradeAttempt(exercise, Standard::Faa, outboundOn090(times, c.runStart, 100), false);
    const Criterion time = criterionNamed(grade, "Time to establish");
    ASSERT_TRUE(time.value);
    EXPECT_NEAR(*time.value, c.runStart + 15, 1e-9);
    EXPECT_EQ(time.passed, c.withinLimit) << time.valueText << " against " << time.limitText;
  }
}

}  // namespace
}  // namespace norvane::grading
