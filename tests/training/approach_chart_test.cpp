// The approach chart an ILS's clearance shows one key away: drawn on every adapter with the
// runway, the DA and the fixes' names; other exercises' clearances have no chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grading/exercise.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"
#include "training/approach_chart.h"
#include "training/clearance_screen.h"
#include "training/text_screens.h"

namespace norvane::training {
namespace {

// Takes only codes the parser accepts. The parser's own error text becomes the test's message for
// any other, and the return relies on the exercise being there.
grading::Exercise exerciseOf(const char* code) {
  const grading::ParsedExercise parsed = grading::parseExerciseCode(code);
  EXPECT_TRUE(parsed.exercise.has_value()) << parsed.error;
  return *parsed.exercise;
}

// The text of every row of the screen, read at whichever pixel offset it was centred on.
std::string screenText(const Run& run) {
  const Framebuffer& frame = run.g.frame();
  // One cell fewer than fit, so that a read shifted by up to 7 pixels stays inside the frame: at a
  // width of 640 that is 79 cells, and offset 7 ends at column 638.
  const int cells = frame.width / 8 - 1;
  std::string all;
  // Stops at the last row whose eight pixel lines all fit in the frame.
  for (int row = 0; rowTop(run, row) + 8 <= frame.height; ++row) {
    std::string best;
    // Centred text can start at any pixel, so the row is read at all eight shifts of a cell. Cells
    // cut across two glyphs mostly match nothing in the font and come back as '?'.
    for (int offset = 0; offset < 8; ++offset) {
      const std::string seen = test_support::readScreenText(frame, offset, rowTop(run, row), cells);
      // The reading with the fewest '?' wins, and a tie keeps the smaller offset. The empty test
      // lets the first reading in, since an empty `best` holds no '?' and could not be beaten; a
      // blank row simply stays empty.
      if (std::count(seen.begin(), seen.end(), '?') < std::count(best.begin(), best.end(), '?') ||
          best.empty())
        best = seen;
    }
    // The newline keeps rows apart, so an expected text is found only when it stands whole on one
    // row.
    all += best + "\n";
  }
  return all;
}

// The rows, top and bottom, holding pixels of `colour`; none gives {-1, -1}.
std::pair<int, int> rowsOf(const Framebuffer& frame, int colour) {
  std::pair<int, int> rows{-1, -1};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y) != colour) continue;
      // Rows are scanned downward, so the first match fixes the top while the bottom keeps moving:
      // pixels on rows 40 and 52 give {40, 52}, whatever lies between.
      if (rows.first < 0) rows.first = y;
      rows.second = y;
    }
  }
  return rows;
}

// A headless run of the trainer with its screens prepared, ready for a chart or a clearance to be
// drawn on. `keys` is the script of key presses, empty when nothing waits for one.
struct Drawn {
  explicit Drawn(Adapter adapter, std::vector<ScriptedKey> keys = {})
      : screen(adapter, trainerEdition(), withKeys(std::move(keys))) {
    prepareScreens(screen.run);
  }
  // Static because it is called while `screen` is still being built. HeadlessRun then sets the
  // adapter and the video on these settings itself.
  static Settings withKeys(std::vector<ScriptedKey> keys) {
    Settings settings;
    settings.keys = std::move(keys);
    return settings;
  }
  test_support::HeadlessRun screen;
};

// Has no arrival part (PTL, HOLDR or ARC), so it also serves as the approach from vectors.
constexpr const char* kIlsCode = "ILS-C270-INSIGHT-S5";
constexpr const char* kHoldCode = "HOLD-NDB-R030-RIGHT-H250-S12-WIND270/15";

TEST(ApproachChart, DrawsTheRunwayTheDaAndTheFixesOnEveryAdapter) {
  const grading::Exercise ils = exerciseOf(kIlsCode);
  const std::string station = grading::taskStation(ils).name;
  for (Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Hercules}) {
    SCOPED_TRACE(static_cast<int>(adapter));
    // A new machine for each adapter, so no pixels of the previous chart can be counted.
    Drawn drawn(adapter);
    drawApproachChart(drawn.screen.run, ils);
    const Framebuffer& frame = drawn.screen.run.g.frame();
    const auto runway = rowsOf(frame, kWhite);
    const auto decision = rowsOf(frame, kLightMagenta);
    // A missing colour gives -1, which would pass as "above" in the comparison below, so presence
    // is asserted first.
    ASSERT_GE(runway.first, 0) << "no runway";
    ASSERT_GE(decision.first, 0) << "no DA line";
    // y grows downward: the lowest white pixel must lie above the highest light magenta one.
    EXPECT_LT(runway.second, decision.first) << "the plan view stands above the profile";
    const std::string text = screenText(drawn.screen.run);
    // "DA" and the last text are wrapped in std::string because a braced list in a range-for needs
    // elements of one type.
    for (const std::string& expected :
         {"ILS runway 27, " + station + ", final course 270", std::string("DA"),
          "Glideslope intercept 2000 ft at FAF D6.1 " + station + ", DA 200 ft",
          std::string("Missed approach: climb straight ahead on 270")})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
  }
}

// Each arrival, on any approach, is drawn on the plan view, above the profile, and said in the
// chart's notes beside all the others, on every adapter; vectors draw nothing of the kind.
TEST(ApproachChart, DrawsEachArrivalOnThePlanViewAndSaysIt) {
  struct Case {
    std::string code;
    std::string note;
  };
  // The three arrivals on an ILS, then one each on a VOR, an NDB and a localizer approach. The
  // NDB's hold is at the station itself, so its expected name is taken from the parsed exercise.
  const std::vector<Case> cases = {
      {"ILS-C270-INSIGHT-PTL-S5",
       "Procedure turn left of the outbound course, within 10 nm of FAF D6.1"},
      {"ILS-C270-INSIGHT-HOLDR-S5", "Hold in lieu of the procedure turn at FAF D6.1, right turns"},
      {"ILS-C270-INSIGHT-ARC-D12-R030-S5", "12 DME arc from the 030 radial"},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5",
       "Procedure turn left of the outbound course, within 10 nm of FAF D4.5"},
      {"APP-NDB-C180-MAPTIME-MDA560-MISSED-HOLDL-S7",
       "Hold in lieu of the procedure turn at " +
           taskStation(exerciseOf("APP-NDB-C180-MAPTIME-MDA560-MISSED-HOLDL-S7")).name +
           ", left turns"},
      {"APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-ARC-D12-R090-S3",
       "12 DME arc from the 090 radial"},
  };
  for (const Case& row : cases) {
    for (const Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Hercules}) {
      SCOPED_TRACE(row.code + " " + std::to_string(static_cast<int>(adapter)));
      Drawn drawn(adapter);
      drawApproachChart(drawn.screen.run, exerciseOf(row.code.c_str()));
      const Framebuffer& frame = drawn.screen.run.g.frame();
      // Light blue is the arrival's colour; the whole of it has to end above the first light
      // magenta row.
      const auto arrival = rowsOf(frame, kLightBlue);
      const auto decision = rowsOf(frame, kLightMagenta);
      ASSERT_GE(arrival.first, 0) << "no arrival drawn";
      EXPECT_LT(arrival.second, decision.first) << "on the plan view";
      const std::string text = screenText(drawn.screen.run);
      EXPECT_NE(text.find(row.note), std::string::npos) << text;
      EXPECT_NE(text.find("Today: "), std::string::npos) << text;
      EXPECT_NE(text.find("Select any key to go back"), std::string::npos) << text;
    }
  }
  Drawn vectors(Adapter::Vga);
  drawApproachChart(vectors.screen.run, exerciseOf(kIlsCode));
  // A top row of -1 means not one light blue pixel in the frame.
  EXPECT_LT(rowsOf(vectors.screen.run.g.frame(), kLightBlue).first, 0);
}

TEST(ApproachChart, ANonPrecisionChartShowsItsMinimumsItsMapAndTheTimeTable) {
  struct Case {
    const char* code;
    std::vector<std::string> expected;
  };
  // Expected texts are pieces that leave out most station names. A trailing space matters: the
  // reader drops trailing blanks, so "FAF D4.5 " is found only when more text follows it on the
  // row. The time table is distance over speed: 5.0 nm at 90 kt is 200 seconds, 3:20.
  const Case cases[] = {
      {"APP-VOR-C270-MAPSTN-MDA480-MISSED-S5",
       {"RWY 27 VOR, ", "FAF D4.5 ", "2000 ft, MDA 480 ft", "MDA", "MAP",
        "Missed approach: climb straight ahead on 270"}},
      {"APP-LOC-C090-MAPD1.0-MDA420-SD2.5/900-INSIGHT-S12",
       {"RWY 9 LOC, ", "FAF D5.0 ", "D2.5 ", "900 ft, MDA 420 ft", "MAP D1.0 ",
        "Today: the runway in sight at the MAP"}},
      {"APP-LOC-C090-MAPD1.0-MDA420-SDR176/900-INSIGHT-S12",
       {"RWY 9 LOC, ", "R176 GORSA 900 ft, MDA 420 ft"}},
      {"APP-NDB-C180-MAPTIME-MDA560-HOLD-S7",
       {"RWY 18 NDB, ", "FAF 2000 ft, MDA 560 ft",
        "MAP FAF+5.0 nm: 60 kt 5:00  90 kt 3:20  120 kt 2:30  150 kt 2:00",
        "Missed approach: climb straight ahead on 180 to 1060 ft, direct "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const grading::Exercise exercise = exerciseOf(c.code);
    EXPECT_TRUE(hasApproachChart(exercise));
    for (Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Hercules}) {
      Drawn drawn(adapter);
      drawApproachChart(drawn.screen.run, exercise);
      const auto runway = rowsOf(drawn.screen.run.g.frame(), kWhite);
      const auto minimums = rowsOf(drawn.screen.run.g.frame(), kLightMagenta);
      ASSERT_GE(runway.first, 0) << "no runway";
      ASSERT_GE(minimums.first, 0) << "no MDA";
      EXPECT_LT(runway.second, minimums.first) << "the plan view stands above the profile";
      const std::string text = screenText(drawn.screen.run);
      for (const std::string& expected : c.expected)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
    }
  }
}

TEST(ApproachChart, AStepDownByACrossRadialDrawsTheRadialFromItsVorToTheFix) {
  for (Adapter adapter : {Adapter::Vga, Adapter::Hercules}) {
    Drawn crossed(adapter);
    drawApproachChart(crossed.screen.run,
                      exerciseOf("APP-LOC-C090-MAPD1.0-MDA420-SDR176/900-INSIGHT-S12"));
    // Brown marks the cross radial, and the same approach with its step-down fix given by DME,
    // drawn below, must show none.
    const auto radial = rowsOf(crossed.screen.run.g.frame(), kBrown);
    const auto minimums = rowsOf(crossed.screen.run.g.frame(), kLightMagenta);
    ASSERT_GE(radial.first, 0) << "no cross radial";
    EXPECT_LT(radial.second, minimums.first) << "on the plan view";
    // The final runs across the screen; the radial from a VOR 7 nm north of it runs down it.
    EXPECT_GT(radial.second - radial.first, 20);
    Drawn byDme(adapter);
    drawApproachChart(byDme.screen.run,
                      exerciseOf("APP-LOC-C090-MAPD1.0-MDA420-SD2.5/900-INSIGHT-S12"));
    EXPECT_LT(rowsOf(byDme.screen.run.g.frame(), kBrown).first, 0) << "a DME fix has none";
  }
}

// The clearance's frame after the keys, and whether it said fly.
std::pair<bool, std::vector<std::uint8_t>> clearanceAfter(const char* code,
                                                          std::vector<ScriptedKey> keys) {
  // The script has to end with a key that leaves the clearance. The frame returned is the one
  // standing when showClearance comes back, so comparing two results compares both the answer and
  // every pixel.
  Drawn drawn(Adapter::Vga, std::move(keys));
  const bool fly =
      showClearance(drawn.screen.run, exerciseOf(code), grading::Standard::Faa, AdfCard::Fixed);
  return {fly, drawn.screen.run.g.frame().pixels};
}

TEST(ApproachChart, OnlyAnIlsClearanceShowsItAndComesBackUnchanged) {
  // Times are machine milliseconds. ESC has two parts here: at 200 it closes the chart, at 300 it
  // leaves the clearance.
  const ScriptedKey chart{100, {'C'}};
  const ScriptedKey back{200, {key::kEsc}};
  const ScriptedKey menu{300, {key::kEsc}};
  // The ILS: C, any key back, and the clearance is as it was before the chart.
  EXPECT_EQ(clearanceAfter(kIlsCode, {chart, back, menu}),
            clearanceAfter(kIlsCode, {{300, {key::kEsc}}}));
  // Any other exercise: C is no key of its clearance, and one ESC leaves it.
  EXPECT_EQ(clearanceAfter(kHoldCode, {chart, back}),
            clearanceAfter(kHoldCode, {{200, {key::kEsc}}}));
  // The predicate must agree with what the keys showed: no chart for the hold, one for the ILS.
  EXPECT_FALSE(hasApproachChart(exerciseOf(kHoldCode)));
  EXPECT_TRUE(hasApproachChart(exerciseOf(kIlsCode)));
}

}  // namespace
}  // namespace norvane::training
