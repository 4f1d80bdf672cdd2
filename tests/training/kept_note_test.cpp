// Where the machine keeps files somewhere a path means nothing to the user (the browser's
// storage), the debrief says where the result went in the machine's own words, not a path.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "grading/default_book.h"
#include "platform/headless_backend.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "training/trainer_keys.h"
#include "training/trainer_session.h"

namespace norvane::training {
namespace {

constexpr std::string_view kBrowserNote = "saved to the browser; download from the page";

// The headless machine telling where it keeps files as the browser does, and keeping the
// picture as it was when the debrief first waited for a key.
class KeepingElsewhere final : public Backend {
 public:
  explicit KeepingElsewhere(std::optional<Framebuffer>& debrief)
      : machine_(makeHeadlessBackend()), debrief_(debrief) {}

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    machine_->openDisplay(frame, adapter);
  }
  void closeDisplay() override { machine_->closeDisplay(); }
  bool followsRealTime() const override { return machine_->followsRealTime(); }
  std::int64_t nowMicros() override { return machine_->nowMicros(); }
  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    if (onDebrief_ && !debrief_ && frame_ != nullptr) debrief_ = *frame_;
    machine_->waitUntil(micros, keys);
  }
  void poll(KeyBuffer& keys) override { machine_->poll(keys); }
  std::optional<JoystickReading> joystick() override { return machine_->joystick(); }
  void showKeyScreen(std::string_view screen) override { onDebrief_ = screen == kDebriefKeyScreen; }
  std::optional<std::string> keptFilesNote() const override { return std::string(kBrowserNote); }

 private:
  std::unique_ptr<Backend> machine_;
  std::optional<Framebuffer>& debrief_;
  const Framebuffer* frame_ = nullptr;
  bool onDebrief_ = false;
};

// Whether `text` stands anywhere on the screen, at any pixel offset.
bool shows(const Framebuffer& frame, const std::string& text) {
  const int cells = frame.width / 8 - 1;
  for (int y = 0; y + 8 <= frame.height; ++y)
    for (int x = 0; x < 8; ++x)
      if (test_support::readScreenText(frame, x, y, cells).find(text) != std::string::npos)
        return true;
  return false;
}

TEST(KeptNote, TheDebriefSaysWhereTheMachineKeptTheResultInItsOwnWords) {
  test_support::TempFolder folder("kept-note");
  Settings settings;
  settings.video = Video::Headless;
  // The book's first exercise through its tip and clearance, ended at once for its debrief.
  const auto keyAt = [](std::int64_t ms, std::uint8_t code) { return ScriptedKey{ms, {code}}; };
  settings.keys = {keyAt(500, 'B'),          keyAt(1000, key::kEnter), keyAt(1500, key::kEnter),
                   keyAt(2000, key::kEnter), keyAt(4000, key::kEsc),   keyAt(6000, key::kEsc),
                   keyAt(7000, key::kEsc),   keyAt(8000, key::kEsc)};
  std::optional<Framebuffer> debrief;
  std::ostringstream text;
  Machine machine(settings, std::make_unique<KeepingElsewhere>(debrief), makeDiskFiles(), text,
                  false);
  norvane::Run run(machine, trainerEdition());
  test_support::openScreen(run);
  SessionOptions options;
  options.dataFolder = folder.path();
  options.book = *grading::parseBook(grading::defaultBookText(), grading::kDefaultBookName).book;
  SessionReport report;
  runTrainerSession(run, options, report);
  EXPECT_EQ(report.kept, 1);
  ASSERT_TRUE(debrief.has_value()) << "no debrief was shown";
  EXPECT_TRUE(shows(*debrief, "Result " + std::string(kBrowserNote)));
  EXPECT_FALSE(shows(*debrief, "Result kept in"));
}

}  // namespace
}  // namespace norvane::training
