// A whole trainer session on the headless machine, through a backend a test can listen in on:
// what the trainer tells its display, and the picture as it is at any wait.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grading/default_book.h"
#include "platform/headless_backend.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "training/trainer_keys.h"
#include "training/trainer_session.h"

namespace norvane::training {

// The headless machine, every call passed on; a test overrides what it listens to.
class ListeningBackend : public Backend {
 public:
  ListeningBackend() : machine_(makeHeadlessBackend()) {}

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    machine_->openDisplay(frame, adapter);
  }
  void closeDisplay() override { machine_->closeDisplay(); }
  bool followsRealTime() const override { return machine_->followsRealTime(); }
  std::int64_t nowMicros() override { return machine_->nowMicros(); }
  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    machine_->waitUntil(micros, keys);
  }
  void poll(KeyBuffer& keys) override { machine_->poll(keys); }
  std::optional<JoystickReading> joystick() override { return machine_->joystick(); }

 protected:
  const Framebuffer* frame() const { return frame_; }

 private:
  std::unique_ptr<Backend> machine_;
  const Framebuffer* frame_ = nullptr;
};

// The headless machine keeping the picture as it was when the debrief first waited for a key.
class DebriefKeeper : public ListeningBackend {
 public:
  explicit DebriefKeeper(std::optional<Framebuffer>& debrief) : debrief_(debrief) {}

  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    if (onDebrief_ && !debrief_ && frame() != nullptr) debrief_ = *frame();
    ListeningBackend::waitUntil(micros, keys);
  }
  void showKeyScreen(std::string_view screen) override { onDebrief_ = screen == kDebriefKeyScreen; }

 private:
  std::optional<Framebuffer>& debrief_;
  bool onDebrief_ = false;
};

// Whether `text` stands anywhere on the screen, at any pixel offset.
inline bool shows(const Framebuffer& frame, const std::string& text) {
  const int cells = frame.width / 8 - 1;
  for (int y = 0; y + 8 <= frame.height; ++y)
    for (int x = 0; x < 8; ++x)
      if (test_support::readScreenText(frame, x, y, cells).find(text) != std::string::npos)
        return true;
  return false;
}

inline ScriptedKey keyAt(std::int64_t ms, std::uint8_t code) {
  return {ms, {code}};
}

// Runs the trainer with the shipped book on `backend`, in `dataFolder`, with `keys` by machine
// time; gives what became of its attempts.
inline SessionReport runHeadlessSession(std::unique_ptr<Backend> backend,
                                        const std::vector<ScriptedKey>& keys,
                                        const std::filesystem::path& dataFolder) {
  Settings settings;
  settings.video = Video::Headless;
  settings.keys = keys;
  std::ostringstream text;
  Machine machine(settings, std::move(backend), makeDiskFiles(), text, false);
  norvane::Run run(machine, trainerEdition());
  test_support::openScreen(run);
  SessionOptions options;
  options.dataFolder = dataFolder;
  options.book = *grading::parseBook(grading::defaultBookText(), grading::kDefaultBookName).book;
  SessionReport report;
  runTrainerSession(run, options, report);
  return report;
}

// The same in a fresh data folder, removed afterwards.
inline SessionReport runHeadlessSession(std::unique_ptr<Backend> backend,
                                        const std::vector<ScriptedKey>& keys) {
  test_support::TempFolder folder("session");
  return runHeadlessSession(std::move(backend), keys, folder.path());
}

}  // namespace norvane::training
