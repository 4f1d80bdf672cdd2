// Where the machine keeps files somewhere a path means nothing to the user (the browser's
// storage), the debrief says where the result went in the machine's own words, not a path.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "headless_session.h"
#include "tests/support/screen_text.h"
#include "training/trainer_keys.h"

namespace norvane::training {
namespace {

constexpr std::string_view kBrowserNote = "saved to the browser; download from the page";

// The headless machine telling where it keeps files as the browser does.
class KeepingElsewhere final : public DebriefKeeper {
 public:
  using DebriefKeeper::DebriefKeeper;
  std::optional<std::string> keptFilesNote() const override { return std::string(kBrowserNote); }
};

TEST(KeptNote, TheDebriefSaysWhereTheMachineKeptTheResultInItsOwnWords) {
  // The book's first exercise through its tip and clearance, ended at once for its debrief.
  std::optional<Framebuffer> debrief;
  const SessionReport report =
      runHeadlessSession(std::make_unique<KeepingElsewhere>(debrief),
                         {keyAt(500, 'B'), keyAt(1000, key::kEnter), keyAt(1500, key::kEnter),
                          keyAt(2000, key::kEnter), keyAt(4000, key::kEsc), keyAt(6000, key::kEsc),
                          keyAt(7000, key::kEsc), keyAt(8000, key::kEsc)});
  EXPECT_EQ(report.kept, 1);
  ASSERT_TRUE(debrief.has_value()) << "no debrief was shown";
  EXPECT_TRUE(shows(*debrief, "Result " + std::string(kBrowserNote)));
  EXPECT_FALSE(shows(*debrief, "Result kept in"));
}

}  // namespace
}  // namespace norvane::training
