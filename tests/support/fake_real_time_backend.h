// A backend that follows real time as far as the machine can tell, on a clock the test moves:
// every wait the machine asks for is noted and over at once, and the test lets time pass where
// the program would have been busy. The window's pacing is checked through it without a
// single real sleep.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace norvane::test_support {

// The clock and the waits, shared between the test and the backend the machine owns.
struct FakeRealTime {
  std::int64_t nowMicros = 0;
  std::vector<std::int64_t> waitsUntil;  // the target of every wait, in order

  // Time the program spends working between two requests of the machine.
  void pass(std::int64_t micros) { nowMicros += micros; }
};

class FakeRealTimeBackend final : public Backend {
 public:
  explicit FakeRealTimeBackend(std::shared_ptr<FakeRealTime> clock) : clock_(std::move(clock)) {}

  void openDisplay(const Framebuffer&, Adapter) override {}
  void closeDisplay() override {}
  bool followsRealTime() const override { return true; }
  std::int64_t nowMicros() override { return clock_->nowMicros; }
  void waitUntil(std::int64_t micros, KeyBuffer&) override {
    clock_->waitsUntil.push_back(micros);
    clock_->nowMicros = std::max(clock_->nowMicros, micros);
  }
  void poll(KeyBuffer&) override {}
  std::optional<JoystickReading> joystick() override { return std::nullopt; }

 private:
  std::shared_ptr<FakeRealTime> clock_;
};

}  // namespace norvane::test_support
