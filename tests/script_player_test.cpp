/*
 * Plays short scripts byte by byte and checks the waits, captions, prefixed codes and endings.
 * pollScript uses up waits and says whether a command is due; readCommand then fetches it into
 * commandCode, where 255 means there is nothing to carry out. handleControls goes through the same
 * script and also carries out the command. Captions are checked by their pixels in the strip
 * between captionTop and captionBottom.
 */
#include <gtest/gtest.h>

#include "commands/controls.h"
#include "platform/font8x8.h"
#include "recording/script_player.h"
#include "sim/start_values.h"
#include "sim/state.h"
#include "tests/support/flight_screen_fixture.h"
#include "tests/support/test_support.h"
#include "tools/nrvscript/script_language.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;

// How many passes pollScript says "not yet" before a command is due.
int passesUntilDue(HeadlessRun& h, int limit = 100000) {
  // The result counts the polls that came back false, not the one that found the command. It is -1
  // if nothing came due within the limit, so an exhausted script cannot hang the test.
  for (int pass = 0; pass < limit; ++pass) {
    if (pollScript(h.run)) return pass;
  }
  return -1;
}

struct WaitCase {
  const char* name;
  std::vector<std::uint8_t> script;
  int passesWithoutCommand;
};

class ScriptWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ScriptWaits, HoldBackTheNextCommand) {
  HeadlessRun h;
  setStartValues(h.run);
  h.script(GetParam().script);
  EXPECT_EQ(passesUntilDue(h), GetParam().passesWithoutCommand);
  readCommand(h.run);
  EXPECT_EQ(h.run.state.script.commandCode, '8');
}

// A wait is the byte 1 and a 16-bit count, high byte first, and costs one pass more than its
// count. The bytes 10, 0 mean 2560 and hold for 2561 passes; two waits of 3 and 4 take 4 + 5 = 9.
const WaitCase kWaitCases[] = {
    {"NoWait", {'8'}, 0},
    {"CountZeroStillTakesItsPass", {1, 0, 0, '8'}, 1},
    {"CountIsBigEndianLow", {1, 0, 10, '8'}, 11},
    {"CountIsBigEndianHigh", {1, 10, 0, '8'}, 2561},
    {"TwoWaitsCostOnePassMore", {1, 0, 3, 1, 0, 4, '8'}, 9},
    {"LargestWait", {1, 255, 255, '8'}, 65536},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

int captionPixels(const HeadlessRun& h, int colour) {
  int count = 0;
  const Framebuffer& frame = h.run.g.frame();
  for (int y = h.run.display.captionTop(); y <= h.run.display.captionBottom(); ++y) {
    for (int x = 1; x < frame.width - 1; ++x)
      count += frame.at(x, y) == colour;
  }
  return count;
}

TEST(ScriptCaptions, ShowInTheStripAndCarryOutNoCommand) {
  HeadlessRun h;
  setStartValues(h.run);
  // The byte 3 starts a caption, the next gives its length and the text follows, so the '8' after
  // two characters is a command again.
  h.script({3, 2, 'A', 'B', '8'});
  ASSERT_TRUE(pollScript(h.run));
  readCommand(h.run);
  EXPECT_EQ(h.run.state.script.commandCode, 255);
  const int top = h.run.display.captionTop();
  // The "A" of the caption sits at the strip's top left corner, in yellow.
  const GlyphRows& a = glyphRows('A');
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The highest bit of a glyph row is its leftmost pixel.
      const bool lit = (a[row] >> (7 - column)) & 1U;
      EXPECT_EQ(h.run.g.frame().at(1 + column, top + row), lit ? 14 : 0) << row << "," << column;
    }
  }
  ASSERT_TRUE(pollScript(h.run));
  readCommand(h.run);
  EXPECT_EQ(h.run.state.script.commandCode, '8');
}

// A caption written in UTF-8 with characters beyond ASCII, assembled as the build does, shows
// each in its own glyph.
TEST(ScriptCaptions, ShowCodePage437CharactersBeyondAscii) {
  const script::Assembly assembly = script::assemble("say \"HDG 270° ±5 ─ é\"\n", "lesson.nrs");
  ASSERT_TRUE(assembly.ok());
  HeadlessRun h;
  setStartValues(h.run);
  h.script(assembly.bytes);
  ASSERT_TRUE(pollScript(h.run));
  readCommand(h.run);
  // The expected text is split after \xF1 because a hex escape takes in every hex digit that
  // follows and would swallow the 5.
  EXPECT_TRUE(test_support::showsText(h.run.g.frame(), 1, h.run.display.captionTop(),
                                      "HDG 270\xF8 \xF1"
                                      "5 \xC4 \x82",
                                      14));
  // The degree sign, eighth in the strip, is drawn, not left blank.
  int degreeInk = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      degreeInk += h.run.g.frame().at(1 + 8 * 7 + x, h.run.display.captionTop() + y) == 14;
  }
  EXPECT_GT(degreeInk, 6);
}

TEST(ScriptCaptions, LengthZeroClearsTheStrip) {
  HeadlessRun h;
  setStartValues(h.run);
  h.script({3, 3, 'A', 'B', 'C', 3, 0});
  pollScript(h.run);
  readCommand(h.run);
  // Without this check the test would also pass if captions were never drawn at all.
  EXPECT_GT(captionPixels(h, kYellow), 0);
  pollScript(h.run);
  readCommand(h.run);
  EXPECT_EQ(captionPixels(h, kYellow), 0);
}

TEST(ScriptCaptions, DoNotWrapPastTheStrip) {
  HeadlessRun h;
  setStartValues(h.run);
  std::vector<std::uint8_t> script{3, 200};
  // Drawn in full, 200 glyphs of 8 pixels would take 1600 pixels in one row.
  script.insert(script.end(), 200, 'W');
  h.script(script);
  pollScript(h.run);
  readCommand(h.run);
  const Framebuffer& frame = h.run.g.frame();
  for (int y = 0; y < frame.height; ++y) {
    if (y >= h.run.display.captionTop() && y <= h.run.display.captionBottom()) continue;
    for (int x = 0; x < frame.width; ++x)
      ASSERT_EQ(frame.at(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(frame.at(frame.width - 1, h.run.display.captionTop() + 1), kBlack);
}

TEST(ScriptFollowUpBytes, ACaptionAfterThePrefixIsShownAndAWaitIsAPlainCode) {
  HeadlessRun h;
  setStartValues(h.run);
  // After the prefix 0, a 3 still starts a caption, but a 1 is a plain code. If the 1 started a
  // wait, the '8' would be taken as part of its count and the last call would not raise the thrust
  // to 0.01.
  h.script({0, 3, 1, 'X', 0, 1, '8'});
  handleControls(h.run);  // prefix, then a caption "X"
  EXPECT_EQ(h.run.state.script.commandCode, 255);
  EXPECT_GT(captionPixels(h, kYellow), 0);
  handleControls(h.run);  // prefix, then 1 taken as a scan code
  EXPECT_EQ(h.run.state.script.commandCode, 1);
  EXPECT_EQ(h.run.state.script.scriptWait, 0);
  handleControls(h.run);
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.thrust, 0.01);
}

TEST(ScriptKeyboard, RealEscQuitsAndOtherKeysAreIgnored) {
  Settings settings;
  settings.keys = {{0, {'x'}}, {0, {key::kEsc}}, {0, {'y'}}};
  HeadlessRun h(Adapter::Vga, demoEdition(), settings);
  setStartValues(h.run);
  // The wait keeps script commands out of the way while the three polls take one key each.
  h.script({1, 0, 50});
  pollScript(h.run);  // reads 'x'
  EXPECT_FALSE(h.run.state.switches.quitRequested);
  pollScript(h.run);  // reads ESC
  EXPECT_TRUE(h.run.state.switches.quitRequested);
  pollScript(h.run);  // a later key does not take the request back
  EXPECT_TRUE(h.run.state.switches.quitRequested);
}

TEST(ScriptEnd, AMissingScriptSaysSoOnceAndGivesNoCommand) {
  HeadlessRun h;
  setStartValues(h.run);
  ::testing::internal::CaptureStderr();
  // No script has been loaded, so the first poll looks for the default file and reports it. The
  // later polls must stay silent: find and rfind agree only if the name appears once.
  for (int pass = 0; pass < 5; ++pass)
    EXPECT_FALSE(pollScript(h.run));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("DEMO.NRV"), std::string::npos);
  EXPECT_EQ(errors.find("DEMO.NRV"), errors.rfind("DEMO.NRV"));
  EXPECT_GT(captionPixels(h, kYellow), 0);
  EXPECT_TRUE(scriptExhausted(h.run));
}

TEST(ScriptEnd, AnInstalledScriptThatCannotBeReadIsNamedByItsPath) {
  HeadlessRun h;
  setStartValues(h.run);
  h.run.demoScriptName = "/nowhere/share/norvane/DEMO.NRV";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pollScript(h.run));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can match only there, so this tests how the message
  // begins.
  EXPECT_EQ(errors.rfind("norvane: cannot read /nowhere/share/norvane/DEMO.NRV;", 0), 0u) << errors;
  EXPECT_GT(captionPixels(h, 14), 0);
}

TEST(ScriptEnd, ACutShortWaitEndsTheScript) {
  HeadlessRun h;
  setStartValues(h.run);
  // The wait has lost the second byte of its count. Read as 7 * 256 it would also give no command
  // for 300 polls, so it is scriptExhausted that shows the script has ended.
  h.script({'8', 1, 7});
  EXPECT_TRUE(pollScript(h.run));
  readCommand(h.run);
  for (int pass = 0; pass < 300; ++pass)
    EXPECT_FALSE(pollScript(h.run));
  EXPECT_TRUE(scriptExhausted(h.run));
}

TEST(ScriptEnd, ACutShortCaptionShowsWhatThereIs) {
  HeadlessRun h;
  setStartValues(h.run);
  // The caption announces 40 characters but only two follow. It still counts as a due command, and
  // the script is at its end only on the next poll.
  h.script({3, 40, 'O', 'K'});
  EXPECT_TRUE(pollScript(h.run));
  readCommand(h.run);
  EXPECT_EQ(h.run.state.script.commandCode, 255);
  EXPECT_GT(captionPixels(h, kYellow), 0);
  EXPECT_FALSE(pollScript(h.run));
}

}  // namespace
}  // namespace norvane
