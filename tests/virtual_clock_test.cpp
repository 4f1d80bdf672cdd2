#include <gtest/gtest.h>

#include <sstream>

#include "platform/machine.h"
#include "platform/virtual_clock.h"

namespace norvane {
namespace {

// A display on real time whose clock stands still and whose keyboard holds one key: whatever
// time passes on the machine comes from the virtual clock alone.
class StillDisplay final : public Backend {
 public:
  explicit StillDisplay(int& polls) : polls_(polls) {}
  void openDisplay(const Framebuffer&, Adapter) override {}
  void closeDisplay() override {}
  bool followsRealTime() const override { return true; }
  std::int64_t nowMicros() override { return 5; }
  void waitUntil(std::int64_t, KeyBuffer&) override { ADD_FAILURE() << "the display waited"; }
  void poll(KeyBuffer& keys) override {
    if (polls_++ == 0) keys.push_back('n');
  }
  std::optional<JoystickReading> joystick() override { return JoystickReading{1, 2, 3, 4, 240}; }

 private:
  int& polls_;
};

TEST(VirtualClock, PassesCostMachineTimeWhileTheDisplayStillReadsItsKeysAndStick) {
  int polls = 0;
  Settings settings;
  settings.limitMs = 1000;
  std::ostringstream text;
  Machine machine(settings, withVirtualClock(std::make_unique<StillDisplay>(polls)),
                  makeDiskFiles(), text, false);
  EXPECT_EQ(machine.nowMicros(), 0);
  machine.endPass();
  machine.endPass();
  EXPECT_EQ(machine.nowMicros(), 20000);
  machine.delay(30);
  EXPECT_EQ(machine.nowMicros(), 50000);
  EXPECT_GT(polls, 0);
  EXPECT_EQ(machine.readKey(), 'n');
  EXPECT_EQ(machine.readJoystick().bx, 3);
  // Not real time, so the run is cut off at the limit as a headless one is.
  EXPECT_THROW(machine.delay(2000), MachineLimitReached);
}

}  // namespace
}  // namespace norvane
