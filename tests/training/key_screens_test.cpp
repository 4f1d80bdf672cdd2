// The trainer tells its display which of its key screens shows, as each begins: the browser
// page's pad shows that screen's keys by it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless_session.h"
#include "training/trainer_keys.h"

namespace norvane::training {
namespace {

// The key screens the trainer tells of, in order.
class KeyScreenRecorder final : public ListeningBackend {
 public:
  explicit KeyScreenRecorder(std::vector<std::string>& shown) : shown_(shown) {}
  void showKeyScreen(std::string_view screen) override { shown_.emplace_back(screen); }

 private:
  std::vector<std::string>& shown_;
};

// The screens a trainer session told of, its keys given by machine time.
std::vector<std::string> screensShown(const std::vector<ScriptedKey>& keys) {
  std::vector<std::string> shown;
  runHeadlessSession(std::make_unique<KeyScreenRecorder>(shown), keys);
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
