#include "headless_backend.h"

#include <algorithm>

namespace norvane {

namespace {

// Time passes only when the machine asks it to, so every run is the same and nothing sleeps.
class HeadlessBackend final : public Backend {
 public:
  void openDisplay(const Framebuffer&, Adapter) override {}
  void closeDisplay() override {}
  bool followsRealTime() const override { return false; }
  std::int64_t nowMicros() override { return now_; }
  void waitUntil(std::int64_t micros, KeyBuffer&) override { now_ = std::max(now_, micros); }
  void poll(KeyBuffer&) override {}
  std::optional<JoystickReading> joystick() override { return std::nullopt; }

 private:
  std::int64_t now_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace norvane
