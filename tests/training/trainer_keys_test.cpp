/*
 * Checks the key tables both row by row, for width and repeats, and as the single listing text,
 * which must hold the same rows in table order.
 */
#include "training/trainer_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace norvane::training {
namespace {

// The help screen writes a row of the flight's table in one line of 8x8 characters from x = 8,
// on the narrowest screen, 640 pixels wide.
constexpr std::size_t kHelpScreenColumns = (640 - 8) / 8;

TEST(TrainerKeys, EveryRowFitsTheHelpScreenAndNoKeyIsListedTwiceOnOneScreen) {
  for (const KeyTable& table : keyTables()) {
    ASSERT_FALSE(table.keys.empty()) << table.where;
    // A fresh set for each table, so two screens may share a key but one screen may not repeat it.
    std::set<std::string_view> seen;
    for (const KeyHelp& key : table.keys) {
      // The limit works out at 632 / 8 = 79 characters, so a row of 80 fails.
      EXPECT_LE(keyRow(key).size(), kHelpScreenColumns) << keyRow(key);
      EXPECT_TRUE(seen.insert(key.keys).second) << table.where << ": " << key.keys << " twice";
    }
  }
}

TEST(TrainerKeys, TheListingHoldsEveryTableUnderItsHeadingAndEveryKeyInOneColumn) {
  const std::string text = keysText();
  std::size_t at = 0;
  for (const KeyTable& table : keyTables()) {
    const std::string heading = "Keys " + std::string(table.where) + ":\n";
    // Each search starts at the previous match, which is what makes order matter; the assertion
    // stops the test before npos could become a starting point.
    at = text.find(heading, at);
    ASSERT_NE(at, std::string::npos) << heading << " missing or out of order in\n" << text;
    for (const KeyHelp& key : table.keys) {
      const std::string row = "  " + keyRow(key) + "\n";
      at = text.find(row, at);
      ASSERT_NE(at, std::string::npos) << row << " missing or out of order";
      // Counted from zero without the listing's two-space indent, so the description begins at
      // offset 16 of the printed line.
      EXPECT_EQ(keyRow(key).find(key.does), std::size_t{14}) << keyRow(key);
    }
  }
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace norvane::training
