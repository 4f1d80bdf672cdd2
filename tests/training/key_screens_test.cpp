// The trainer tells its display which of its key screens shows, as each begins: the browser
// page's pad shows that screen's keys by it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "grading/default_book.h"
#include "platform/headless_backend.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "training/trainer_keys.h"
#include "training/trainer_session.h"

namespace norvane::training {
namespace {

// The headless machine, keeping the names of the key screens it is told of.
class KeyScreenRecorder final : public Backend {
 public:
  explicit KeyScreenRecorder(std::vector<std::string>& shown)
      : machine_(makeHeadlessBackend()), shown_(shown) {}

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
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
  void showKeyScreen(std::string_view screen) override { shown_.emplace_back(screen); }

 private:
  std::unique_ptr<Backend> machine_;
  std::vector<std::string>& shown_;
};

ScriptedKey keyAt(std::int64_t ms, std::uint8_t code) {
  return {ms, {code}};
}

// The screens a trainer session told of, its keys given by machine time.
std::vector<std::string> screensShown(const std::vector<ScriptedKey>& keys) {
  test_support::TempFolder folder("key-screens");
  Settings settings;
  settings.video = Video::Headless;
  settings.keys = keys;
  std::vector<std::string> shown;
  std::ostringstream text;
  Machine machine(settings, std::make_unique<KeyScreenRecorder>(shown), makeDiskFiles(), text,
                  false);
  norvane::Run run(machine, trainerEdition());
  test_support::openScreen(run);
  SessionOptions options;
  options.dataFolder = folder.path();
  options.book = *grading::parseBook(grading::defaultBookText(), grading::kDefaultBookName).book;
  SessionReport report;
  runTrainerSession(run, options, report);
  return shown;
}

TEST(KeyScreens, EveryScreenWithKeysOfItsOwnSaysSoAsItBegins) {
  // The book's first exercise through its tip and clearance, ended at once for its debrief; its
  // replay and back; the book again, the menu, and the end.
  const std::vector<ScriptedKey> keys{keyAt(500, 'B'),          keyAt(1000, key::kEnter),
                                      keyAt(1500, key::kEnter), keyAt(2000, key::kEnter),
                                      keyAt(4000, key::kEsc),   keyAt(5000, 'V'),
                                      keyAt(6000, key::kEsc),   keyAt(7000, key::kEsc),
                                      keyAt(8000, key::kEsc),   keyAt(9000, key::kEsc)};
  const std::vector<std::string> expected{
      std::string(kMenuKeyScreen),    std::string(kBookKeyScreen),   std::string(kFlightKeyScreen),
      std::string(kDebriefKeyScreen), std::string(kReplayKeyScreen), std::string(kDebriefKeyScreen),
      std::string(kBookKeyScreen),    std::string(kMenuKeyScreen)};
  EXPECT_EQ(screensShown(keys), expected);
}

TEST(KeyScreens, TheDrillsSayTheirsFromTheirListAndInARound) {
  // The drills from the menu, a round of the first begun and ended at once, then back out.
  const std::vector<std::string> expected{
      std::string(kMenuKeyScreen), std::string(kDrillsKeyScreen), std::string(kDrillsKeyScreen),
      std::string(kDrillsKeyScreen), std::string(kMenuKeyScreen)};
  EXPECT_EQ(screensShown({keyAt(500, 'D'), keyAt(1000, '1'), keyAt(1500, key::kEsc),
                          keyAt(2500, key::kEsc), keyAt(3500, key::kEsc), keyAt(4500, key::kEsc)}),
            expected);
}

}  // namespace
}  // namespace norvane::training
