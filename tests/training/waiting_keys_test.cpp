// Keys that wait in the keyboard buffer when a pass begins (typed while the flight stood still)
// all act in that pass, extended keys among them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/keys.h"
#include "sim/edition.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"

namespace norvane::training {
namespace {

TEST(WaitingKeys, AllActInThePassTheyAreFound) {
  Settings settings;
  for (int i = 0; i < 5; ++i)
    settings.keys.push_back({1000, {'+'}});
  settings.keys.push_back({1000, {key::kExtended, key::kScanPgUp}});
  settings.keys.push_back({1000, {'6'}});
  settings.keys.push_back({3000, {key::kEsc}});
  test_support::HeadlessRun headless(Adapter::Vga, trainerEdition(), settings);
  const grading::Exercise exercise = *grading::parseExerciseCode("VOR-R090-FROM-I45-S1").exercise;
  std::map<double, int> obsSeen;  // each OBS seen, and the first pass it was seen
  std::int64_t firstChanged = -1;
  FlightSetup setup;
  setup.watcher = [&](const grading::Exercise&, const TrainerState& state) {
    obsSeen.emplace(state.obs, static_cast<int>(state.passes));
    if (firstChanged < 0 && state.aircraft.turnRate != 0) firstChanged = state.passes;
  };
  const TrainerState start = startState(exercise);
  flyExercise(headless.run, exercise, setup);
  ASSERT_EQ(obsSeen.size(), 2u) << "no OBS between the first and the last";
  const double turned = std::fmod(start.obs - 1 + 15, 360.0) + 1;
  ASSERT_TRUE(obsSeen.contains(turned));
  EXPECT_EQ(obsSeen.at(turned), firstChanged) << "the turn began in the same pass";
}

}  // namespace
}  // namespace norvane::training
