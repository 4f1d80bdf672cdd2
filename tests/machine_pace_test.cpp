// The pace of the main loop on a clock that follows real time, as in the window: each pass ends
// on the next tick of the speed, a pass that was held up is not made up for, and scripted keys
// still arrive at their times. Checked against the waits the machine asks for, not a timing.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fake_real_time_backend.h"

namespace norvane {
namespace {

using test_support::FakeRealTime;
using test_support::FakeRealTimeBackend;
using Waits = std::vector<std::int64_t>;

class RealTimePace : public ::testing::Test {
 protected:
  Machine& machine(Settings settings = {}) {
    machine_ = std::make_unique<Machine>(std::move(settings),
                                         std::make_unique<FakeRealTimeBackend>(clock_),
                                         makeDiskFiles(), text_, false);
    return *machine_;
  }

  std::shared_ptr<FakeRealTime> clock_ = std::make_shared<FakeRealTime>();
  std::ostringstream text_;
  std::unique_ptr<Machine> machine_;
};

TEST_F(RealTimePace, APassEndsOnTheNextTickHoweverLongItsWorkTook) {
  Machine& m = machine();  // 100 passes a second
  clock_->pass(3000);
  m.endPass();
  clock_->pass(9999);
  m.endPass();
  m.endPass();
  EXPECT_EQ(clock_->waitsUntil, (Waits{10000, 20000, 30000}));
  EXPECT_EQ(m.nowMicros(), 30000);
}

TEST_F(RealTimePace, APassHeldUpIsNotMadeUpForByRushingTheNext) {
  Machine& m = machine();
  m.endPass();
  clock_->pass(25000);  // 15 ms late at the end of the second pass
  m.endPass();
  m.endPass();
  EXPECT_EQ(clock_->waitsUntil, (Waits{10000, 45000}));
}

TEST_F(RealTimePace, TheSpeedSetsTheTick) {
  struct Speed {
    int passesPerSecond;
    std::int64_t tickMicros;
  };
  for (const Speed s : {Speed{100, 10000}, Speed{50, 20000}, Speed{1000, 1000}, Speed{30, 33333}}) {
    clock_ = std::make_shared<FakeRealTime>();
    Settings settings;
    settings.speed = s.passesPerSecond;
    Machine& m = machine(settings);
    for (int pass = 0; pass < 3; ++pass)
      m.endPass();
    EXPECT_EQ(clock_->waitsUntil, (Waits{s.tickMicros, 2 * s.tickMicros, 3 * s.tickMicros}))
        << s.passesPerSecond << " passes a second";
  }
}

TEST_F(RealTimePace, ADelayWaitsItsMillisecondsFromNow) {
  Machine& m = machine();
  clock_->pass(1234);
  m.delay(10);
  EXPECT_EQ(clock_->waitsUntil, (Waits{11234}));
}

TEST_F(RealTimePace, AScriptedKeyArrivesAtItsTimeWithinAPassWait) {
  Settings settings;
  settings.keys = {{15, {'8'}}};
  Machine& m = machine(settings);
  m.endPass();
  EXPECT_FALSE(m.keyPressed());
  m.endPass();
  EXPECT_EQ(clock_->waitsUntil, (Waits{10000, 15000, 20000}));
  ASSERT_TRUE(m.keyPressed());
  EXPECT_EQ(m.readKey(), '8');
}

// The limit ends runs on a virtual clock that never stop; a real-time run is ended by the user.
TEST_F(RealTimePace, TheHeadlessLimitDoesNotEndARealTimeRun) {
  Settings settings;
  settings.limitMs = 50;
  Machine& m = machine(settings);
  for (int pass = 0; pass < 20; ++pass)
    EXPECT_NO_THROW(m.endPass()) << "pass " << pass;
  EXPECT_EQ(m.nowMicros(), 200000);
}

}  // namespace
}  // namespace norvane
