/*
 * Wraps a display backend and owns it: display, input and file calls go through to it, while time
 * comes from a counter of this class. Only waitUntil moves that counter, straight to the time
 * asked for, so machine time does not depend on how long the host takes.
 */
#include "virtual_clock.h"

#include <algorithm>

namespace norvane {

namespace {

class VirtualClockBackend final : public Backend {
 public:
  explicit VirtualClockBackend(std::unique_ptr<Backend> display) : display_(std::move(display)) {}

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    display_->openDisplay(frame, adapter);
  }
  void closeDisplay() override { display_->closeDisplay(); }
  bool followsRealTime() const override { return false; }
  std::int64_t nowMicros() override { return now_; }
  // The display still answers its events and shows frames at its own pace while time passes.
  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    // Polling comes first, so if it throws, machine time has not moved.
    display_->poll(keys);
    // A time already past must not turn the clock back: at 500, waiting until 300 leaves 500.
    now_ = std::max(now_, micros);
  }
  void poll(KeyBuffer& keys) override { display_->poll(keys); }
  std::optional<JoystickReading> joystick() override { return display_->joystick(); }
  void reportStickCentres(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) override {
    display_->reportStickCentres(ax, ay, by);
  }
  std::unique_ptr<FileService> keptFiles(std::unique_ptr<FileService> folder) override {
    return display_->keptFiles(std::move(folder));
  }
  std::optional<std::string> keptFilesNote() const override { return display_->keptFilesNote(); }

 private:
  std::unique_ptr<Backend> display_;
  std::int64_t now_ = 0;
};

}  // namespace

std::unique_ptr<Backend> withVirtualClock(std::unique_ptr<Backend> display) {
  return std::make_unique<VirtualClockBackend>(std::move(display));
}

}  // namespace norvane
