/*
 * Checks the script language in both directions: disassemble turns demo bytes into script text,
 * and assemble turns text back into bytes, errors and warnings. Round-trip sweeps show that bytes
 * survive both steps, and the tables pin the exact text or bytes of single items. The later tests
 * cover the summary line, telling script text from a demo, and the wording and line number of each
 * fault. Each table row becomes its own test, run by the parameterised test above it.
 */
#include "tools/nrvscript/script_language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace norvane::script {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string allErrors(const Assembly& assembly) {
  std::string text;
  for (const std::string& error : assembly.errors)
    text += error + "\n";
  return text;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += text;
  return all;
}

Bytes captionBytes(const std::string& text) {
  // The length has to fit in one byte, so text may hold at most 255 characters. A longer one would
  // wrap: 256 would be stored as 0.
  Bytes bytes{3, static_cast<std::uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Shows the bytes, assembles what was shown, and checks that the same bytes come back. Used with
// ASSERT_TRUE so a sweep stops at its first failing string.
testing::AssertionResult roundTrips(const Bytes& bytes) {
  const std::string script = disassemble(bytes);
  const Assembly back = assemble(script, "shown.txt");
  // Warnings are left out of the test, since a caption wider than the strip gives one and still
  // builds to the right bytes. The name shown.txt only serves as the file name in messages.
  if (back.ok() && back.bytes == bytes) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "shown as:\n" << script << allErrors(back);
}

// ---- Round trip ----

TEST(NrvScriptRoundTrip, EveryStringOfUpToTwoBytes) {
  ASSERT_TRUE(roundTrips({}));
  // The counters are int because a std::uint8_t goes from 255 back to 0 and would never reach 256,
  // so the loop would not end.
  for (int first = 0; first < 256; ++first) {
    ASSERT_TRUE(roundTrips({static_cast<std::uint8_t>(first)}));
    for (int second = 0; second < 256; ++second) {
      ASSERT_TRUE(
          roundTrips({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)}));
    }
  }
}

// 0, 1, 3 and M are the bytes whose meaning depends on what follows them.
TEST(NrvScriptRoundTrip, EveryThreeByteStringStartingWithAByteThatReadsOn) {
  // Three bytes reach both sides of each form. After 3, a length of 0 leaves the third byte as an
  // item of its own, a length of 1 takes it as text, and a length of 2 or more is a caption cut
  // short.
  for (const std::uint8_t first : {0, 1, 3, 77}) {
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; ++third) {
        ASSERT_TRUE(roundTrips(
            {first, static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(third)}));
      }
    }
  }
}

TEST(NrvScriptRoundTrip, RandomUniformBytes) {
  // The fixed seed gives the same demos on each run with one standard library. Another library may
  // give others, because the standard fixes the engine's output but not how the distribution maps
  // it.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 400);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 1000; ++i) {
    Bytes bytes(static_cast<std::size_t>(length(random)));
    for (std::uint8_t& b : bytes)
      b = static_cast<std::uint8_t>(byte(random));
    ASSERT_TRUE(roundTrips(bytes));
  }
}

// Uniform bytes seldom make a whole caption or a mark, so these demos are built from items (with
// runs, to fold) and then often cut short anywhere, even inside an item.
TEST(NrvScriptRoundTrip, RandomItemShapedDemosCutShort) {
  std::mt19937 random(7);
  // Both ends are included, so pick(0, 3) has four outcomes. Adding or moving a call changes the
  // demos that follow, as all draws come from one engine.
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto u8 = [](int value) { return static_cast<std::uint8_t>(value); };
  for (int i = 0; i < 2000; ++i) {
    Bytes bytes;
    const int items = pick(0, 40);
    for (int item = 0; item < items; ++item) {
      // About one item in four is repeated 2 to 30 times, which gives disassemble runs to fold
      // into a repeat count.
      const int run = pick(0, 3) == 0 ? pick(2, 30) : 1;
      Bytes one;
      switch (pick(0, 5)) {
        case 0:
          one = {1, u8(pick(0, 255)), u8(pick(0, 255))};
          break;
        case 1: {
          // Lengths up to 90 go past the 78 characters the strip shows, so some captions carry the
          // width note, which must not disturb the way back.
          one = {3, u8(pick(0, 90))};
          for (int c = 0; c < one[1]; ++c)
            one.push_back(u8(pick(0, 255)));
          break;
        }
        case 2:
          one = {0, u8(pick(0, 255))};
          break;
        case 3:
          // Marks store into F1 to F8, scan codes 59 to 66. Drawing from 57 to 69 also gives near
          // misses on both sides, where M has to stay a plain key.
          one = {77, 0, u8(pick(57, 69))};
          break;
        case 4:
          // Half the draws force the key 8, so that equal keys often stand side by side even
          // without a run.
          one = {u8(pick(0, 1) == 0 ? 56 : pick(0, 255))};
          break;
        default:
          // Two free bytes may happen to start a wait or a caption, which then takes bytes from
          // the items after it.
          one = {u8(pick(0, 255)), u8(pick(0, 255))};
          break;
      }
      for (int r = 0; r < run; ++r)
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    // The empty test comes first because an empty demo would ask pick for the range 0 to -1, which
    // is not valid. A cut always drops at least one byte and may drop them all.
    if (!bytes.empty() && pick(0, 1) == 0) {
      bytes.resize(static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()) - 1)));
    }
    ASSERT_TRUE(roundTrips(bytes));
  }
}

TEST(NrvScriptRoundTrip, RunsLongerThanTheRepeatCapSplit) {
  const Bytes bytes(70000, '8');
  // 65535 is the highest count the script accepts, so the run becomes two lines: 65535 + 4465 =
  // 70000.
  EXPECT_EQ(disassemble(bytes), "8 x65535\n8 x4465\n");
  ASSERT_TRUE(roundTrips(bytes));
}

// ---- Showing ----

struct Shown {
  Bytes bytes;
  std::string script;
};

// Failures name the case by what it shows, not as a dump of the object.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.script;
}

class NrvScriptShow : public testing::TestWithParam<Shown> {};

// Round trips cannot notice a wrong note after #, because assemble drops comments. Comparing the
// whole text covers the notes, the spacing and the choice between two spellings of the same bytes.
TEST_P(NrvScriptShow, ReadsAsScript) {
  EXPECT_EQ(disassemble(GetParam().bytes), GetParam().script);
}

// 78 is the last width without a note. The caption is still written out in full at 79, since the
// note is only a comment.
TEST(NrvScriptShowCaption, WiderThanTheStripIsNoted) {
  EXPECT_EQ(disassemble(captionBytes(std::string(78, 'a'))),
            "say \"" + std::string(78, 'a') + "\"\n");
  EXPECT_EQ(disassemble(captionBytes(std::string(79, 'a'))),
            "say \"" + std::string(79, 'a') + "\"  # 79 characters, wider than the strip\n");
}

// A wait holds its count high byte first: 1, 44 is 1 * 256 + 44 = 300 passes, or 3s at 100 a
// second. 77, 0, 67 splits into M and F9 because marks end at F8. Bytes 35 and 34 are spelled as
// numbers, since a bare # would start a comment and a bare quote would open quoted text. An item
// cut short is listed byte by byte, so nothing is lost on the way back.
INSTANTIATE_TEST_SUITE_P(
    Items, NrvScriptShow,
    testing::Values(Shown{{1, 1, 44}, "wait 300  # 3s\n"}, Shown{{1, 0, 250}, "wait 250  # 2.5s\n"},
                    Shown{{1, 0, 7}, "wait 7  # 0.07s\n"}, Shown{{1, 0, 0}, "wait 0  # 0s\n"},
                    Shown{{1, 255, 255}, "wait 65535  # 655.35s\n"},
                    Shown{{1, 0, 5, 1, 0, 5}, "wait 5 x2  # 0.05s\n"}, Shown{{3, 0}, "say \"\"\n"},
                    Shown{{3, 6, 'a', '"', '\\', '#', 7, 0xB0}, "say \"a\\\"\\\\#•░\"\n"},
                    // Code page 437 in UTF-8; only what shows nothing stays escaped.
                    Shown{{3, 6, 'H', 'D', 'G', 248, 0, 255}, "say \"HDG°\\x00\\xFF\"\n"},
                    Shown{{3, 4, 1, 127, 130, 205}, "say \"☺⌂é═\"\n"}, Shown{{0, 60}, "F2\n"},
                    Shown{{0, 68}, "F10\n"}, Shown{{0, 133}, "F11\n"}, Shown{{0, 72}, "ext 72\n"},
                    Shown{{0, 3, 0, 1}, "ext 3\next 1\n"}, Shown{{77, 0, 61}, "mark F3\n"},
                    Shown{{77, 0, 67}, "M\nF9\n"}, Shown{{77, 77, 0, 61}, "M\nmark F3\n"},
                    Shown{{77, 0},
                          "M\nbyte 0  # cut short: "
                          "extended key without its scan code\n"},
                    Shown{{56, 56, 56, 78}, "8 x3\nN\n"}, Shown{{27, 32, 43}, "ESC\nSPACE\n+\n"},
                    Shown{{'p', 'x', 'x'}, "p\nx x2\n"},
                    Shown{{35, 34, 200, 2}, "byte 35\nbyte 34\nbyte 200\nbyte 2\n"},
                    Shown{{1}, "byte 1  # cut short: wait without its count\n"},
                    Shown{{1, 18},
                          "byte 1 18  # cut short: wait without the low byte of its count\n"},
                    Shown{{3}, "byte 3  # cut short: caption without its length\n"},
                    Shown{{3, 5, 'H', 'i'},
                          "byte 3 5 72 105  # cut short: caption of 5 bytes with 2 present\n"},
                    Shown{{0}, "byte 0  # cut short: extended key without its scan code\n"}));

// ---- Building ----

struct Built {
  std::string script;
  Bytes bytes;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// Built.
void PrintTo(const Built& built, std::ostream* out) {
  *out << built.script;
}

class NrvScriptBuild : public testing::TestWithParam<Built> {};

TEST_P(NrvScriptBuild, GivesBytes) {
  const Assembly assembly = assemble(GetParam().script, "demo.txt");
  // Stops here on a failed build, so the report gives the assembler's messages and not just a
  // difference in bytes.
  ASSERT_TRUE(assembly.ok()) << allErrors(assembly);
  EXPECT_TRUE(assembly.warnings.empty());
  EXPECT_EQ(assembly.bytes, GetParam().bytes);
}

// Passes and seconds meet in the same bytes: 300, 0x12C and 3s all give 1, 44, and 2.5s is 250
// passes. Words and the unit ignore case, and trailing zeros as in 2.500 do no harm. 65535 passes,
// or 655.35s, is the top of the two-byte count.
INSTANTIATE_TEST_SUITE_P(
    Waits, NrvScriptBuild,
    testing::Values(Built{"wait 300", {1, 1, 44}}, Built{"wait 0", {1, 0, 0}},
                    Built{"wait 65535", {1, 255, 255}}, Built{"wait 0x12C", {1, 1, 44}},
                    Built{"WAIT 3s", {1, 1, 44}}, Built{"wait 2.5s", {1, 0, 250}},
                    Built{"wait 2.500S", {1, 0, 250}}, Built{"wait 0.07s", {1, 0, 7}},
                    Built{"wait 655.35s", {1, 255, 255}}));

// The length byte counts decoded bytes, not written characters: the third row writes four escapes
// but stores 6 bytes. A # inside the quotes is text, while one after the closing quote starts a
// comment.
INSTANTIATE_TEST_SUITE_P(
    Captions, NrvScriptBuild,
    testing::Values(
        Built{"say \"\"", {3, 0}}, Built{"say \"Hi\"", {3, 2, 'H', 'i'}},
        Built{"say \"a\\\"b\\\\\\x07\\xfF\"", {3, 6, 'a', '"', 'b', '\\', 7, 255}},
        Built{"say \"# kept\" # dropped", {3, 6, '#', ' ', 'k', 'e', 'p', 't'}},
        // Any code page 437 character written in UTF-8 is its one byte.
        Built{"say \"HDG 270°\"", {3, 8, 'H', 'D', 'G', ' ', '2', '7', '0', 248}},
        Built{"say \"café ╔═╗ ☺♪ ½µ\"",
              {3, 14, 'c', 'a', 'f', 130, ' ', 201, 205, 187, ' ', 1, 13, ' ', 171, 230}},
        // Escapes count as the bytes they stand for, so 280
        // written characters are a 70-byte caption.
        Built{"say \"" + repeated("\\x41", 70) + "\"", captionBytes(std::string(70, 'A'))}));

// Case matters for a single letter, where N is 78 and n is 110, but not for words such as ESC, F10
// or mark. The byte item writes its values as they are, so byte 1 18 can give a wait that lacks
// its low byte; disassemble relies on this for demos cut short.
INSTANTIATE_TEST_SUITE_P(
    Keys, NrvScriptBuild,
    testing::Values(Built{"8", {56}}, Built{"N", {78}}, Built{"n", {110}}, Built{"+", {43}},
                    Built{"\\", {92}}, Built{"ESC", {27}}, Built{"esc", {27}}, Built{"Space", {32}},
                    Built{"F2", {0, 60}}, Built{"f10", {0, 68}}, Built{"F12", {0, 134}},
                    Built{"mark F3", {77, 0, 61}}, Built{"MARK f8", {77, 0, 66}},
                    Built{"ext 3", {0, 3}}, Built{"byte 114", {114}},
                    Built{"byte 0x72 1 255", {114, 1, 255}}, Built{"byte 1 18", {1, 18}}));

// The count repeats the whole item, so byte 1 2 x2 gives 1 2 1 2 and not 1 1 2 2. In x x2 the
// first x is the key and only the second word is a count.
INSTANTIATE_TEST_SUITE_P(Repeats, NrvScriptBuild,
                         testing::Values(Built{"8 x3", {56, 56, 56}}, Built{"8 X2", {56, 56}},
                                         Built{"x x2", {'x', 'x'}},
                                         Built{"wait 1 x2", {1, 0, 1, 1, 0, 1}},
                                         Built{"say \"a\" x2", {3, 1, 'a', 3, 1, 'a'}},
                                         Built{"mark F1 x2", {77, 0, 59, 77, 0, 59}},
                                         Built{"byte 1 2 x2", {1, 2, 1, 2}}));

// An empty script is valid and gives no bytes. Line ends may be LF or CRLF, even mixed in one
// script, and a comment needs no space before its #.
INSTANTIATE_TEST_SUITE_P(Layout, NrvScriptBuild,
                         testing::Values(Built{"", {}}, Built{"   # only a comment", {}},
                                         Built{"8 # thrust", {56}}, Built{"8#thrust", {56}},
                                         Built{"\t8\t", {56}},
                                         Built{"# approach\n\nwait 1s\r\nN\r\n\r\nsay \"Go\"\n8 x2",
                                               {1, 0, 100, 78, 3, 2, 'G', 'o', 56, 56}}));

// A turn is its presses, the wait that keeps the rate, and 5; the wait is left out when the
// presses alone make the turn.
INSTANTIATE_TEST_SUITE_P(
    TurnsAndFlying, NrvScriptBuild,
    testing::Values(Built{"turn left 198", {'4', '4', '4', 1, 2, 145, '5'}},
                    Built{"TURN Right 45", {'6', '6', '6', 1, 0, 147, '5'}},
                    Built{"turn right 16 at 1", {'6', 1, 0, 158, '5'}},
                    Built{"turn left 1 at 4", {'4', '4', '4', '4', '5'}},
                    Built{"turn right 1 at 1", {'6', 1, 0, 8, '5'}},
                    Built{"turn left 30 x2",
                          {'4', '4', '4', 1, 0, 97, '5', '4', '4', '4', 1, 0, 97, '5'}},
                    Built{"fly 2.5", {1, 0, 249}}, Built{"fly 1s", {1, 0, 99}},
                    Built{"fly 0.01", {1, 0, 0}}, Built{"FLY 655.36", {1, 255, 255}}));

std::string sourceFile(const std::string& path) {
  // Binary mode keeps the line ends as they are on disk. A file that cannot be opened comes back
  // as empty text, with no error here, so the caller has to notice that itself.
  std::ifstream file(std::string(NORVANE_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Two scripts that failed to load would both build to nothing and compare equal. The search for a
// turn item and the check for non-empty bytes rule that out. The search wants a line break before
// turn, so an item on the very first line would not count.
TEST(NrvScriptLesson, TurnItemsBuildTheSameBytesAsTheHandWorkedKeysAndWaits) {
  const std::string lesson = sourceFile("demo/lesson.nrs");
  ASSERT_NE(lesson.find("\nturn "), std::string::npos) << "the lesson has no turn items";
  const Assembly withTurns = assemble(lesson, "lesson.nrs");
  const Assembly handWorked =
      assemble(sourceFile("tests/data/lesson_hand_worked.nrs"), "lesson_hand_worked.nrs");
  ASSERT_TRUE(withTurns.ok()) << allErrors(withTurns);
  ASSERT_TRUE(handWorked.ok()) << allErrors(handWorked);
  EXPECT_FALSE(withTurns.bytes.empty());
  EXPECT_EQ(withTurns.bytes, handWorked.bytes);
}

// A wait of n takes n + 1 passes, and the other items here take one each, even the empty caption:
// 1 + 100 + 1 + 1 = 103.
TEST(NrvScriptSummary, CountsBytesFlightTimeAndCaptions) {
  // A caption, a wait of 99 (100 passes), a key and an empty caption: 103 passes.
  const Bytes demo{3, 2, 'H', 'i', 1, 0, 99, '8', 3, 0};
  const Summary summary = summarize(demo);
  EXPECT_EQ(summary.bytes, 10u);
  EXPECT_EQ(summary.passes, 103u);
  EXPECT_EQ(summary.captions, 2u);
  EXPECT_EQ(summary.longestCaption, 2u);
  EXPECT_EQ(summaryLine(summary),
            "10 bytes, 1.03 s of flight at 100 passes a second, 2 captions, the longest 2 "
            "characters");
  // The summary is filled in by hand to reach the minutes form without a long demo: 27125 passes
  // are 271.25 s, which is 4 min 31.25 s.
  EXPECT_EQ(summaryLine({3, 27125, 1, 78}),
            "3 bytes, 4 min 31.25 s of flight at 100 passes a second, 1 caption, the longest 78 "
            "characters");
  // The wait lacks its low byte but still adds one pass to that of the key, hence 0.02 s. With no
  // captions the part about the longest one is dropped.
  EXPECT_EQ(summaryLine(summarize(Bytes{'8', 1, 0})),
            "3 bytes, 0.02 s of flight at 100 passes a second, no captions");
}

TEST(NrvScriptShowWarning, ASciptTextIsToldFromADemo) {
  const std::string script = "say \"Hi\"\nwait 3s\n";
  EXPECT_TRUE(looksLikeScriptText(Bytes(script.begin(), script.end())));
  EXPECT_FALSE(looksLikeScriptText(assemble(script, "demo.txt").bytes));
  // Two eights are readable characters too, but they are also a plain demo of two key presses, so
  // being printable is not enough to count as script.
  EXPECT_FALSE(looksLikeScriptText(Bytes{'8', '8'}));
}

// ---- Warnings and errors ----

TEST(NrvScriptBuildWarning, CaptionsWiderThanTheStripStillBuild) {
  const Assembly fits = assemble("say \"" + std::string(78, 'a') + "\"", "demo.txt");
  EXPECT_TRUE(fits.warnings.empty());

  const Assembly wide = assemble("8\nsay \"" + std::string(79, 'a') + "\"", "demo.txt");
  ASSERT_TRUE(wide.ok()) << allErrors(wide);
  // One byte for the key 8, two for the caption's marker and length, and 79 of text: the caption
  // is stored whole although the strip shows 78.
  EXPECT_EQ(wide.bytes.size(), 1u + 2u + 79u);
  EXPECT_EQ(wide.warnings,
            std::vector<std::string>{
                "demo.txt:2: warning: caption is 79 characters; the strip shows 78"});
}

struct Fault {
  std::string script;
  std::string error;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.error;
}

class NrvScriptError : public testing::TestWithParam<Fault> {};

// The list must hold exactly one message, so a fault that sets off a second error fails too. The
// bytes must be empty even where good lines surround the bad one: a script with an error gives no
// partial demo.
TEST_P(NrvScriptError, IsReportedWithFileAndLine) {
  const Assembly assembly = assemble(GetParam().script, "demo.txt");
  EXPECT_EQ(assembly.errors, std::vector<std::string>{GetParam().error});
  EXPECT_TRUE(assembly.bytes.empty());
}

// The byte is passed as the text to be printed, such as 0xE9. For a broken sequence of several
// bytes the message names just the first.
std::string notUtf8(const std::string& byte) {
  return "byte " + byte +
         " in quoted text is not UTF-8; write the script in UTF-8, or the byte as \\xHH";
}

// Each fault sits on line 2 after a good line, so the line count is checked too.
Fault onLine2(const std::string& line, const std::string& message) {
  // The file name here has to match the one the test passes to assemble. The good line after the
  // fault must add no error of its own.
  return {"8\n" + line + "\n8\n", "demo.txt:2: " + message};
}

INSTANTIATE_TEST_SUITE_P(
    Words, NrvScriptError,
    testing::Values(onLine2("frobnicate", "unknown word 'frobnicate'"),
                    onLine2("10", "unknown word '10'"), onLine2("x20", "unknown word 'x20'"),
                    onLine2("F13", "unknown word 'F13'"), onLine2("\x01", "unknown word '\\x01'"),
                    onLine2("8 N", "unexpected 'N'; one item a line"),
                    onLine2("ESC now", "unexpected 'now'; one item a line"),
                    onLine2("\"Hi\"", "quoted text needs say in front, as in say \"Hi\""),
                    Fault{"8\r\n\r\nfoo", "demo.txt:3: unknown word 'foo'"}));

// The long rows of nines do not fit in 64 bits, so they must be reported as too large and not wrap
// into a valid count. 2.505s would be 250.5 passes and is refused, not rounded; 655.36s is 65536,
// one too many.
INSTANTIATE_TEST_SUITE_P(
    Waits, NrvScriptError,
    testing::Values(
        onLine2("wait", "wait needs a count of passes or seconds, as in wait 300 or wait 2.5s"),
        onLine2("wait 65536", "wait 65536 is above 65535 passes"),
        onLine2("wait 99999999999999999999999",
                "wait 99999999999999999999999 is above 65535 passes"),
        onLine2("wait 655.36s", "wait 655.36s is above 65535 passes"),
        onLine2("wait 99999999999999999999999s",
                "wait 99999999999999999999999s is above 65535 passes"),
        onLine2("wait 2.505s", "wait 2.505s is not a whole number of passes at 100 a second"),
        onLine2("wait 12z", "'12z' is not a number"), onLine2("wait 0x", "'0x' is not a number"),
        onLine2("wait -1", "'-1' is not a number"),
        onLine2("wait 1.s", "'1.s' is not a number of seconds"),
        onLine2("wait 1 2", "unexpected '2'; one item a line")));

// An escaped quote does not close the text, so the fourth row is still open at the end of its
// line. The euro sign and U+1F6E9 are proper UTF-8 and fail only for want of a code page 437
// character. In the last row 250 letters and 6 escapes make 256 bytes, one more than the length
// byte can hold.
INSTANTIATE_TEST_SUITE_P(
    Captions, NrvScriptError,
    testing::Values(
        onLine2("say Hello", "say needs quoted text, as in say \"Turn left\""),
        onLine2("say", "say needs quoted text, as in say \"Turn left\""),
        onLine2("say \"Hello", "quoted text has no closing quote"),
        onLine2("say \"a\\\"", "quoted text has no closing quote"),
        onLine2("say \"\\q\"",
                "unknown escape '\\q' in quoted text; the escapes are \\\" \\\\ and \\xHH"),
        onLine2("say \"\\x7\"", "\\x needs two hex digits, as in \\x07"),
        onLine2("say \"a\tb\"", "byte 0x09 in quoted text; write a control code as \\xHH"),
        onLine2("say \"5 €\"", "'€' (U+20AC) is not in code page 437"),
        onLine2("say \"\xF0\x9F\x9B\xA9\"", "'\xF0\x9F\x9B\xA9' (U+1F6E9) is not in code page 437"),
        // Latin-1, a sequence cut short, an overlong form and a surrogate are not UTF-8.
        onLine2("say \"caf\xE9\"", notUtf8("0xE9")), onLine2("say \"\xC3\"", notUtf8("0xC3")),
        onLine2("say \"\xC0\xAF\"", notUtf8("0xC0")),
        onLine2("say \"\xED\xA0\x80\"", notUtf8("0xED")),
        onLine2("say \"" + std::string(256, 'a') + "\"",
                "caption is 256 bytes long; at most 255 fit"),
        onLine2("say \"" + std::string(250, 'a') + "\\x00\\x01\\x02\\x03\\x04\\x05\"",
                "caption is 256 bytes long; at most 255 fit")));

INSTANTIATE_TEST_SUITE_P(
    KeysAndBytes, NrvScriptError,
    testing::Values(onLine2("mark", "mark needs the function key it stores into, as in mark F3"),
                    onLine2("mark F9", "mark stores into F1 to F8, not 'F9'"),
                    onLine2("mark 3", "mark stores into F1 to F8, not '3'"),
                    onLine2("ext", "ext needs a scan code, as in ext 71"),
                    onLine2("ext 300", "scan code 300 is above 255"),
                    onLine2("byte", "byte needs values from 0 to 255, as in byte 114"),
                    onLine2("byte 1 256", "byte 256 is above 255"),
                    onLine2("byte \"a\"", "'\"a\"' is not a number")));

// The size limit counts the two bytes before the text as well: 257 * 65535 = 16842495, above the
// 16777216 of 16 MiB. The 255 letters alone would come to 16711425 and stay below it.
INSTANTIATE_TEST_SUITE_P(Repeats, NrvScriptError,
                         testing::Values(onLine2("8 x0", "repeat x0 must be at least 1"),
                                         onLine2("8 x65536", "repeat x65536 is above 65535"),
                                         onLine2("8 xyz", "'xyz' is not a repeat count like x20"),
                                         onLine2("8 x3 x3", "unexpected 'x3'; one item a line"),
                                         onLine2("say \"" + std::string(255, 'a') + "\" x65535",
                                                 "the demo would grow past 16 MiB")));

// At rate 3 the presses turn 0.1 + 0.2 + 0.3 = 0.6 degrees, which leaves 9.4 of a turn of 10; at
// 0.3 a pass that is 31.33 passes, so it is refused. Likewise fly 655.37 is 65537 passes, and as a
// wait of n flies n + 1, it would need 65536.
INSTANTIATE_TEST_SUITE_P(
    TurnsAndFlying, NrvScriptError,
    testing::Values(onLine2("turn left 10",
                            "turn left 10 at 3 is no whole number of passes: the presses "
                            "turn 0.6 degrees and each pass after them 0.3"),
                    onLine2("turn right 1",
                            "turn right 1 at 3 is no whole number of passes: the presses "
                            "turn 0.6 degrees and each pass after them 0.3"),
                    onLine2("turn up 30", "turn goes left or right, not 'up'"),
                    onLine2("turn left",
                            "turn needs a side and degrees, as in turn left 45 or turn right 180 "
                            "at 3"),
                    onLine2("turn left 30 by 3",
                            "turn needs a side and degrees, as in turn left 45 or turn "
                            "right 180 at 3"),
                    onLine2("turn left 30 at 0", "turn rate 0 never turns"),
                    onLine2("turn left 30 at 101", "turn rate 101 is above 100"),
                    onLine2("turn left 3601", "turn of 3601 is above 3600"),
                    onLine2("fly 0", "fly 0 flies no pass"),
                    onLine2("fly",
                            "fly needs a number of seconds, "
                            "as in fly 2.5"),
                    onLine2("fly 655.37", "fly 655.37 needs a wait above 65535 passes"),
                    onLine2("fly \"2\"", "'\"2\"' is not a number of seconds")));

TEST(NrvScriptErrors, EveryBadLineIsReported) {
  const Assembly assembly = assemble("wait 70000\n8\nsay \"open\nN x0\n", "approach.txt");
  EXPECT_EQ(assembly.errors, (std::vector<std::string>{
                                 "approach.txt:1: wait 70000 is above 65535 passes",
                                 "approach.txt:3: quoted text has no closing quote",
                                 "approach.txt:4: repeat x0 must be at least 1",
                             }));
  EXPECT_TRUE(assembly.bytes.empty());
}

}  // namespace
}  // namespace norvane::script
