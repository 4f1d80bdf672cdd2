// The heading readout: three digits over the heading indicator on every adapter whatever the
// card shows around them, off unless chosen, remembered from one start to the next, and
// recorded in the results line of each attempt flown with it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "grading/results_file.h"
#include "tests/support/process_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "training/remembered_choices.h"
#include "training/trainer_panel.h"

namespace norvane::training {
namespace {

// The parameter is the display adapter, so the same checks run once on each adapter listed in the
// instantiation below.
class HeadingReadout : public ::testing::TestWithParam<Adapter> {};

TEST_P(HeadingReadout, ShowsThreeDigitsOverTheIndicatorOnlyWhenChosen) {
  test_support::HeadlessRun screen(GetParam(), trainerEdition());
  PanelMemory memory;
  drawTrainerPanel(screen.run, memory);
  const PanelAnchors& p = screen.run.panel;
  // Where the digits stand: centred at the top of the card, under the lubber line's foot.
  const int y = p.diCentreY -
                static_cast<int>(std::lround(p.longTickRadius * screen.run.display.aspectRatio)) +
                2;
  // Reads the frame afresh on each call, so one lambda serves both the on and the off check.
  // Starting 12 pixels left of centre puts the middle of three 8-pixel characters on the centre
  // line.
  const auto digits = [&] {
    return test_support::readScreenText(screen.run.g.frame(), p.diCentreX - 12, y, 3);
  };
  PanelReadings r;
  // Covers both ends of the range, headings that need leading zeros, and the cardinal points.
  for (const int heading : {0, 5, 45, 90, 135, 180, 275, 359}) {
    r.heading = heading;
    r.headingReadout = true;
    updateTrainerPanel(screen.run, memory, r, AdfCard::Fixed);
    char expected[8];
    // North is shown as 360, not 000, while 5 becomes 005 and 45 becomes 045.
    std::snprintf(expected, sizeof expected, "%03d", heading == 0 ? 360 : heading);
    EXPECT_EQ(digits(), expected) << "whole, clear of the card's labels";
    // The same memory is used for on and off, so switching off has to clear the digits just drawn
    // at an unchanged heading.
    r.headingReadout = false;
    updateTrainerPanel(screen.run, memory, r, AdfCard::Fixed);
    EXPECT_NE(digits(), expected) << "off, the card's own label there";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, HeadingReadout,
                         ::testing::Values(Adapter::Vga, Adapter::Ega, Adapter::Hercules));

TEST(RememberedChoices, KeepTheReadoutAndFallBackToOffOnAnythingElse) {
  test_support::TempFolder folder("remembered");
  const auto data = folder.path() / "norvane";
  EXPECT_FALSE(rememberedChoices(data).headingReadout) << "no file yet";
  std::string error;
  ASSERT_EQ(rememberChoices(data, {true}, error), Kept::Yes) << error;
  EXPECT_TRUE(rememberedChoices(data).headingReadout);
  // Saving off over a stored on shows that the newer choice replaces the older one.
  ASSERT_EQ(rememberChoices(data, {false}, error), Kept::Yes) << error;
  EXPECT_FALSE(rememberedChoices(data).headingReadout);
  for (const char* damaged : {"heading_readout yes\n", "\x01\xff\n", "heading_readout on"}) {
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the next read.
    std::ofstream(choicesFilePath(data), std::ios::binary) << damaged;
    EXPECT_FALSE(rememberedChoices(data).headingReadout) << damaged;
  }
  // With an empty data path, reading still yields off, and saving reports that nothing was kept.
  EXPECT_FALSE(rememberedChoices({}).headingReadout);
  EXPECT_EQ(rememberChoices({}, {true}, error), Kept::No);
}

TEST(RememberedChoices, TheMenusReadoutIsKeptForTheNextStartAndNamedInItsResults) {
  test_support::TempFolder folder("readout");
  const std::string start =
      "env XDG_DATA_HOME='" + folder.path().string() + "' NORVANE_VIDEO=headless ";
  const test_support::ProcessResult chosen = test_support::runInFolder(
      folder.path(), start + "NORVANE_KEYS='300:I 600:ESC' '" NORVANE_NRVTRAIN "'");
  ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
  const test_support::ProcessResult flown = test_support::runInFolder(
      folder.path(), start +
                         "NORVANE_KEYS='500:ENTER 2000:ESC 3000:ESC 3500:ESC' '" NORVANE_NRVTRAIN
                         "' ORIENT-S11");
  ASSERT_EQ(flown.exitCode, 0) << flown.err;
  const auto file = grading::resultsFilePath(folder.path() / "norvane");
  const grading::ReadResults results = grading::readResults(file);
  ASSERT_EQ(results.records.size(), 1u);
  EXPECT_TRUE(results.records[0].headingReadoutUsed);
  // Checks the raw text as well as the parsed record, which pins the field's name and spelling in
  // the file.
  EXPECT_NE(test_support::slurp(file).find("\"heading_readout\":true"), std::string::npos);

  // A line from before the readout was offered reads as flown without it.
  std::string old = grading::resultLine(results.records[0]);
  // The search text has a leading comma and the length is taken from a trailing one, both 23
  // characters, so one comma stays: "a":1,"heading_readout":true,"b":2 becomes "a":1,"b":2.
  old.erase(old.find(",\"heading_readout\":true"), std::string("\"heading_readout\":true,").size());
  // Appending keeps the first record, so the older-style line is read back as records[1].
  std::ofstream(file, std::ios::app) << old << "\n";
  const grading::ReadResults both = grading::readResults(file);
  ASSERT_EQ(both.records.size(), 2u) << (both.warnings.empty() ? "" : both.warnings[0]);
  EXPECT_FALSE(both.records[1].headingReadoutUsed);
}

}  // namespace
}  // namespace norvane::training
