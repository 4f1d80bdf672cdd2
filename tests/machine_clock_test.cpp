/*
 * Checks how a clock turns real microseconds into machine microseconds and back, while it is
 * paused and while its pace changes. Each change is given the real time at which it happens, and
 * machine time must run on from there without a jump.
 */
#include "platform/machine_clock.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(MachineClock, PausingStopsMachineTimeWithoutAJump) {
  MachineClock clock;
  EXPECT_EQ(clock.machineAt(1000), 1000);
  clock.togglePause(1000);
  EXPECT_TRUE(clock.paused());
  EXPECT_EQ(clock.machineAt(50000), 1000);
  // Machine time stands still at 1000, so no real time can be given for reaching 2000 until the
  // pause ends.
  EXPECT_EQ(clock.realAt(2000), std::nullopt);
  clock.togglePause(50000);
  EXPECT_EQ(clock.machineAt(50000), 1000);
  EXPECT_EQ(clock.machineAt(51000), 2000);
  EXPECT_EQ(clock.realAt(2000), 51000);
}

TEST(MachineClock, PaceDoublesAndHalvesBetweenAQuarterAndEightTimes) {
  MachineClock clock;
  const char* faster[] = {"2", "4", "8", "8"};
  std::int64_t real = 0;
  std::int64_t machine = 0;
  for (const char* pace : faster) {
    clock.faster(real);
    EXPECT_EQ(clock.paceText(), pace);
    real += 1000;
  }
  // 1000 us at 2x, 4x, 8x and 8x again.
  EXPECT_EQ(clock.machineAt(real), 2000 + 4000 + 8000 + 8000);
  machine = clock.machineAt(real);
  const char* slower[] = {"4", "2", "1", "0.5", "0.25", "0.25"};
  for (const char* pace : slower) {
    clock.slower(real);
    EXPECT_EQ(clock.paceText(), pace);
  }
  EXPECT_EQ(clock.machineAt(real + 4000), machine + 1000);
  EXPECT_EQ(clock.machineSpan(40000), 10000);
  // The real time a machine time is reached is never too early.
  EXPECT_EQ(clock.realAt(machine + 1), real + 4);
  EXPECT_EQ(clock.machineAt(*clock.realAt(machine + 1)), machine + 1);
  clock.faster(real + 4000);
  clock.faster(real + 4000);
  EXPECT_TRUE(clock.atSetPace());
  clock.faster(real + 4000);
  // At 2x, 3 machine us take 1.5 real us, which is rounded up to 2.
  EXPECT_EQ(clock.realAt(machine + 1000 + 3), real + 4000 + 2);
}

}  // namespace
}  // namespace norvane
