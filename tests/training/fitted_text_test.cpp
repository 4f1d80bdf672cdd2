/*
 * Checks that fitToColumns brings a message within a column limit by dropping the leading folders
 * of its path.
 */
#include "training/fitted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace norvane::training {
namespace {

TEST(FittedText, ALongPathLosesItsFirstFoldersAndTheReasonStaysWhole) {
  const std::string reason = ": cannot sync: No space left on device";
  // With the 38-character reason, keeping /share gives 86 columns, and /.local would make 93, over
  // 90. At 79 even /norvane would reach 80, one too many, so only the file name stays and the line
  // is 72 long.
  const std::string path = "/home/a-pilot-with-a-long-name/.local/share/norvane/results.jsonl";
  const struct {
    std::string text;
    std::size_t columns;
    std::string fitted;
  } cases[] = {
      {"Result kept in /home/p/results.jsonl", 79, "Result kept in /home/p/results.jsonl"},
      {"Result not kept: " + path + reason, 90,
       "Result not kept: .../share/norvane/results.jsonl" + reason},
      {"Result not kept: " + path + reason, 79, "Result not kept: .../results.jsonl" + reason},
      // Words alone too long for the line: only then is its end cut.
      {"Result not kept: " + path + reason, 30, "Result not kept: .../results.j"},
  };
  for (const auto& c : cases) {
    const std::string fitted = fitToColumns(c.text, c.columns);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_LE(fitted.size(), c.columns);
  }
}

}  // namespace
}  // namespace norvane::training
