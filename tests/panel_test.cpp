/*
 * Checks the drawn instrument panel pixel by pixel on VGA, EGA and Hercules, then one status row
 * box at a time. The Panel tests run once for each entry of kLayouts: the fixture builds a fresh
 * FlightScreen for that adapter, SetUp draws the panel, and the test compares pixels, shown text
 * or the computed PanelAnchors with the numbers in the table. The runway test stands alone and
 * measures the drawn shape instead of probing fixed points. The MessageLine tests draw the panel
 * first too, because they take the row of the boxes from the run and check how new text replaces
 * what the panel put there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/message_line.h"
#include "sim/state.h"
#include "tests/support/flight_screen_fixture.h"

namespace norvane {
namespace {

using test_support::FlightScreen;
using test_support::Pixel;
using test_support::ScreenBox;

struct Place {
  int x, y;
};

// What the panel looks like on one adapter.
struct PanelLayout {
  // kLayouts fills these fields by position, so a field added or moved here must be added or moved
  // in every entry of the table. Neighbouring ints that changed places would still compile.
  Adapter adapter;
  Place adf, vor, di, map, wind;
  // The rims are ellipses in pixels where the two rim fields differ: 96 by 96 on VGA, but 90 by 70
  // on EGA and 93 by 70 on Hercules. dialRadius is the reduced radius kept after the rims are
  // drawn, for example 95 against a rim of 96 on VGA.
  int rimRadius, rimHalfHeight, dialRadius, shortTickRadius, longTickRadius, lubberBottomY;
  int vorDotStep;
  Place adfNumbers[4];  // "0", "9", "18", "27"
  int statusRowY;
  int trackX, aircraftX, omniX;
  Place ndbLabel;
  int thrustMarksFrom, thrustMarksTo;  // the lowest and highest scale mark
};

// These are literal pixel positions, not values worked out from the program's own formulas, so a
// changed formula shows up as a failure. A deliberate change of the layout means new numbers here
// for each adapter.
const PanelLayout kLayouts[] = {
    {Adapter::Vga, {534, 379},
     {320, 379},   {108, 379},
     {107, 159},   {235, 459},
     96,           96,
     95,           89,
     85,           316,
     16,           {{531, 300}, {607, 376}, {526, 452}, {450, 376}},
     274,          183,
     386,          569,
     {384, 469},   479,
     379},
    {Adapter::Ega, {534, 276},
     {320, 276},   {108, 276},
     {107, 116},   {235, 329},
     90,           70,
     88,           82,
     79,           229,
     15,           {{531, 218}, {601, 273}, {526, 328}, {456, 273}},
     199,          183,
     386,          569,
     {384, 336},   349,
     279},
    {Adapter::Hercules,
     {598, 275},
     {360, 275},
     {120, 275},
     {121, 115},
     {264, 327},
     93,
     70,
     91,
     85,
     82,
     230,
     15,
     {{595, 217}, {668, 272}, {590, 327}, {517, 272}},
     198,
     209,
     440,
     649,
     {448, 335},
     339,
     279},
};

class Panel : public ::testing::TestWithParam<PanelLayout> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used in a
  // member's initialiser. A new fixture for each test also means that no drawing carries over from
  // one test to the next.
  FlightScreen screen{GetParam().adapter};
  void SetUp() override { screen.panel(); }
};

TEST_P(Panel, ComputesTheAnchorsAndRadii) {
  const PanelLayout& want = GetParam();
  const PanelAnchors& p = screen.run.panel;
  EXPECT_EQ(p.adfCentreX, want.adf.x);
  EXPECT_EQ(p.adfCentreY, want.adf.y);
  EXPECT_EQ(p.vorCentreX, want.vor.x);
  EXPECT_EQ(p.vorCentreY, want.vor.y);
  EXPECT_EQ(p.diCentreX, want.di.x);
  EXPECT_EQ(p.diCentreY, want.di.y);
  EXPECT_EQ(p.mapCentreX, want.map.x);
  EXPECT_EQ(p.mapCentreY, want.map.y);
  EXPECT_EQ(p.windCentreX, want.wind.x);
  EXPECT_EQ(p.windCentreY, want.wind.y);
  EXPECT_EQ(p.dialRadius, want.dialRadius);
  EXPECT_EQ(p.shortTickRadius, want.shortTickRadius);
  EXPECT_EQ(p.longTickRadius, want.longTickRadius);
  EXPECT_EQ(p.lubberBottomY, want.lubberBottomY);
}

// Looks one pixel beyond the rim as well as on it, so a rim that is too large fails just like one
// that is too small. On VGA the ADF rim must be white at column 534 + 96 = 630 and black at 631.
// Using dialRadius here would look one or two pixels inside the rim.
TEST_P(Panel, DrawsTheRimsWithTheUnreducedRadius) {
  const PanelLayout& want = GetParam();
  for (const Place& c : {want.di, want.adf, want.vor}) {
    SCOPED_TRACE(::testing::Message() << "dial at " << c.x);
    EXPECT_EQ(screen.pixel(c.x + want.rimRadius, c.y), kWhite);
    EXPECT_EQ(screen.pixel(c.x - want.rimRadius, c.y), kWhite);
    EXPECT_EQ(screen.pixel(c.x + want.rimRadius + 1, c.y), kBlack);
    EXPECT_EQ(screen.pixel(c.x, c.y + want.rimHalfHeight), kWhite);
    EXPECT_EQ(screen.pixel(c.x, c.y + want.rimHalfHeight + 1), kBlack);
  }
}

TEST_P(Panel, WritesTheAdfNumbersRoundTheCard) {
  const PanelLayout& want = GetParam();
  const char* numbers[] = {"0", "9", "18", "27"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(screen.shows(want.adfNumbers[i].x, want.adfNumbers[i].y, numbers[i], kWhite));
  }
}

TEST_P(Panel, DrawsTheVorFace) {
  const PanelLayout& want = GetParam();
  const int x = want.vor.x;
  const int y = want.vor.y;
  // The dots and the short lines share this step. With u = 16 on VGA and the centre at column 108,
  // dot 2 lies at columns 76 and 140, and dot 5 at 28 and 188.
  const int u = want.vorDotStep;
  for (int k = 2; k <= 5; ++k) {
    SCOPED_TRACE(::testing::Message() << "dot " << k);
    // Each dot is a ring of radius 2: lit at its edge, dark at its middle.
    for (int side : {-1, 1}) {
      // The + 2 is not multiplied by side, so the right edge of the ring is probed on both sides
      // of the centre.
      EXPECT_EQ(screen.pixel(x + side * k * u + 2, y), kWhite);
      EXPECT_EQ(screen.pixel(x + side * k * u, y), kBlack);
    }
  }
  // The short lines stand two and three steps above and below the centre. They are 11 pixels wide,
  // from x - 5 to x + 5, and the dark pixels at 6 on either side fix that length.
  for (int k = 2; k <= 3; ++k) {
    for (int row : {y - k * u, y + k * u}) {
      SCOPED_TRACE(::testing::Message() << "short line at row " << row);
      for (int column = x - 5; column <= x + 5; ++column)
        EXPECT_EQ(screen.pixel(column, row), kWhite);
      EXPECT_EQ(screen.pixel(x - 6, row), kBlack);
      EXPECT_EQ(screen.pixel(x + 6, row), kBlack);
    }
  }
}

TEST_P(Panel, DrawsTheAircraftSymbolsNoseUp) {
  const PanelLayout& want = GetParam();
  // A lit pixel with a dark one directly above it marks the tip of the nose. The symbol turned
  // another way, or moved by one row, would fail one of the two checks.
  EXPECT_EQ(screen.pixel(want.di.x, want.lubberBottomY), kLightRed);
  EXPECT_EQ(screen.pixel(want.di.x, want.lubberBottomY - 1), kBlack);
  const auto& tables = screen.run.tables;
  // The nose row comes from the run's own shape table, at angle 270, which is nose up. It
  // therefore follows the table's rounding on each adapter and needs no entry in kLayouts.
  const int adfNoseY = want.adf.y + 7 + tables.tablePoint(0, 0, 270, 58, 0.7).y;
  EXPECT_EQ(screen.pixel(want.adf.x, adfNoseY), kLightBlue);
  EXPECT_EQ(screen.pixel(want.adf.x, adfNoseY - 1), kBlack);
}

TEST_P(Panel, DrawsTheThrustAndTurnScales) {
  const PanelLayout& want = GetParam();
  const int my = screen.run.g.getMaxY();
  std::vector<int> marks;
  // Going from the bottom row upwards collects the marks in falling order, the same order in which
  // the expected list is built below.
  for (int y = my; y >= want.vor.y; --y) {
    EXPECT_EQ(screen.pixel(0, y), kLightRed) << "scale line at row " << y;
    // Column 0 is lit along the whole scale, so a mark is recognised by columns 1 and 2 being lit
    // as well.
    if (screen.pixel(1, y) == 12 && screen.pixel(2, y) == 12) marks.push_back(y);
  }
  std::vector<int> expected;
  // VGA gives 479, 469 and so on to 379, which is 11 marks. On Hercules the lowest mark is at 339,
  // above the bottom row 347, and there are 7. Comparing whole lists also catches extra marks
  // between the expected ones.
  for (int y = want.thrustMarksFrom; y >= want.thrustMarksTo; y -= 10)
    expected.push_back(y);
  EXPECT_EQ(marks, expected);

  for (int x = 10; x <= 51; ++x)
    EXPECT_EQ(screen.pixel(x, my), kLightRed) << "turn scale at " << x;
  // The scale runs from column 10 to 51, so its middle falls between columns 30 and 31 and both
  // belong to the centre mark. The dark row at my - 3 separates the red mark from the white pixels
  // above it.
  for (int x : {30, 31}) {
    EXPECT_EQ(screen.pixel(x, my - 2), kLightRed);
    EXPECT_EQ(screen.pixel(x, my - 3), kBlack);
    EXPECT_EQ(screen.pixel(x, my - 4), kWhite);
    EXPECT_EQ(screen.pixel(x, my - 5), kWhite);
  }
  // The end marks stand one column outside the scale line, at 10 - 1 and 51 + 1.
  for (int x : {9, 52})
    EXPECT_EQ(screen.pixel(x, my - 4), kLightRed);
}

TEST_P(Panel, ShowsTheStatusRowAndTheNdbLabel) {
  const PanelLayout& want = GetParam();
  EXPECT_TRUE(screen.shows(0, want.statusRowY, "RECORD OFF", kLightRed));
  EXPECT_TRUE(screen.shows(want.trackX, want.statusRowY, "TRACK OFF", kLightBlue));
  EXPECT_TRUE(screen.shows(want.aircraftX, want.statusRowY, "AIRCRAFT ON", kCyan));
  EXPECT_TRUE(screen.shows(want.omniX, want.statusRowY, "OMNI OFF", kLightGrey));
  EXPECT_TRUE(screen.shows(want.ndbLabel.x, want.ndbLabel.y, "NDB: 1", kYellow));
}

TEST_P(Panel, RingsNdb1WhiteAndNdb2Grey) {
  const PanelLayout& want = GetParam();
  // Both stations are rings of radius 3: lit 3 pixels right of the centre and dark in the middle.
  // NDB 2 lies 400 columns right of the map centre and 100 rows above it, hence 403 for its edge.
  EXPECT_EQ(screen.pixel(want.map.x + 3, want.map.y), kWhite);
  EXPECT_EQ(screen.pixel(want.map.x, want.map.y), kBlack);
  EXPECT_EQ(screen.pixel(want.map.x + 403, want.map.y - 100), kLightGrey);
}

TEST_P(Panel, LeavesTheScreenReadyForTheInstruments) {
  Graphics& g = screen.run.g;
  EXPECT_EQ(g.writeMode(), WriteMode::Xor);
  EXPECT_EQ(g.getColor(), kYellow);
  EXPECT_EQ(g.lineStyle(), LineStyle::Solid);
  // The full screen is the viewport: a line to the far corner lands there.
  const int mx = g.getMaxX();
  const int my = g.getMaxY();
  // Start and end are the same point, so this draws a single pixel. In XOR mode it comes out
  // yellow because the corner was black before; a lit pixel there would give a mixed colour.
  g.line(mx, my, mx, my);
  EXPECT_EQ(g.frame().at(mx, my), kYellow);
}

TEST_P(Panel, TheInteractiveEditionDrawsTheSameScreenWithoutStatusRowLabelOrSecondStation) {
  const PanelLayout& want = GetParam();
  FlightScreen sim(want.adapter, simEdition());
  sim.panel();
  const int top = want.statusRowY;
  // The boxes are a little larger than what they cover: "TRACK OFF" is 9 characters of 8 pixels,
  // 72 wide in a box of 80. Pixels outside them must agree exactly between the two editions, so a
  // box should not grow further than needed.
  const std::vector<ScreenBox> missing{
      {0, top, 80, top + 10},
      {want.trackX, top, want.trackX + 80, top + 10},
      {want.aircraftX, top, want.aircraftX + 100, top + 10},
      {want.omniX, top, want.omniX + 70, top + 10},
      {want.ndbLabel.x, want.ndbLabel.y, want.ndbLabel.x + 100, want.ndbLabel.y + 10},
      {want.map.x + 396, want.map.y - 104, want.map.x + 404, want.map.y - 96},  // NDB 2
  };
  EXPECT_TRUE(test_support::sameOutside(screen.frame(), sim.frame(), missing));
  // Only the white rims may reach into those places.
  for (const ScreenBox& box : missing) {
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        const int colour = sim.pixel(x, y);
        // ASSERT leaves the test at the first wrong pixel, where EXPECT could report thousands.
        // White has to be allowed because the rims cross some of the boxes.
        ASSERT_TRUE(colour == kBlack || colour == kWhite)
            << colour << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// The adapter's name becomes the suffix of the test name. GoogleTest needs these suffixes to be
// unique, so two layouts for one adapter would need a different naming function.
INSTANTIATE_TEST_SUITE_P(Adapters, Panel, ::testing::ValuesIn(kLayouts), [](const auto& info) {
  return test_support::adapterName(info.param.adapter);
});

// The runway's pixels measured along and across its direction, bearing 30 degrees.
TEST(PanelRunway, IsANarrowRectangleFromBearing30To210WithAShorterCentreLine) {
  FlightScreen screen;
  screen.panel();
  const double alongX = std::sin(30 * 3.14159265358979 / 180);
  // Rows grow downwards on the screen, so north is negative y. Bearing 30 becomes the unit vector
  // (0.5, -0.87), and the across direction used below is that vector turned by 90 degrees.
  const double alongY = -std::cos(30 * 3.14159265358979 / 180);
  // The limits start inverted so that the first grey pixel sets both of them. If no pixel is
  // found, the measured length is about -2e9 and the checks fail.
  double lowAlong = 1e9, highAlong = -1e9, lowAcross = 1e9, highAcross = -1e9;
  double lowCentre = 1e9, highCentre = -1e9;
  const int mx = screen.run.g.getMaxX();
  // The runway's middle lies 40 columns right of the VGA map centre (107, 159) and 20 rows above
  // it.
  const int cx = 107 + 40;
  const int cy = 159 - 20;
  for (int y = 1; y < 255; ++y) {
    for (int x = 1; x < mx; ++x) {
      // NDB 2 is grey too, but far from the runway.
      if (screen.pixel(x, y) != 7 || std::hypot(x - cx, y - cy) > 130) continue;
      const double along = (x - cx) * alongX + (y - cy) * alongY;
      const double across = (x - cx) * -alongY + (y - cy) * alongX;
      lowAlong = std::min(lowAlong, along);
      highAlong = std::max(highAlong, along);
      lowAcross = std::min(lowAcross, across);
      highAcross = std::max(highAcross, across);
      // The short sides cross the axis too, at the very ends.
      if (std::fabs(across) < 1.5 && std::fabs(along) < 94) {
        lowCentre = std::min(lowCentre, along);
        highCentre = std::max(highCentre, along);
      }
    }
  }
  // A length of 192 puts the short sides at about 96 either way from the middle. The centre line
  // stops 6 short of them, at about 90, which is why pixels at 94 and beyond are left out when it
  // is measured.
  EXPECT_NEAR(highAlong - lowAlong, 192, 2);
  EXPECT_NEAR(highAcross - lowAcross, 13, 2);
  EXPECT_NEAR(lowCentre - lowAlong, 6, 1.5);
  EXPECT_NEAR(highAlong - highCentre, 6, 1.5);
  // Centred on its anchor.
  EXPECT_NEAR((highAlong + lowAlong) / 2, 0, 1.5);
}

class MessageLine : public ::testing::Test {
 protected:
  FlightScreen screen;
  int rowY = 0;
  void SetUp() override {
    screen.panel();
    // The row is known only after the panel has been drawn, so this must follow screen.panel().
    rowY = screen.run.display.statusRowY;
  }
  // Nothing lit in the text rows between the message box and the track box.
  bool gapIsDark() const {
    for (int y = rowY; y < rowY + 8; ++y) {
      // The message box ends at column 80 and the track box starts at 183 on VGA. The 8 rows are
      // the height of one character.
      for (int x = 81; x < 183; ++x) {
        if (screen.pixel(x, y) != 0) return false;
      }
    }
    return true;
  }
};

TEST_F(MessageLine, AMessageReplacesTheLongerOneBeforeIt) {
  showMessage(screen.run, "SAVE DONE");
  showMessage(screen.run, "NO FILE");
  // "SAVE DONE" has nine characters and "NO FILE" seven, so without clearing, the last "NE" would
  // stay behind. The expected text is padded to ten characters to cover that place.
  EXPECT_TRUE(screen.shows(0, rowY, "NO FILE   ", kLightRed));
  EXPECT_EQ(screen.run.g.getColor(), kLightRed);
}

TEST_F(MessageLine, TheEmptyTextOnlyClearsTheLine) {
  const Framebuffer before = screen.frame();
  showMessage(screen.run, "");
  const auto changed = test_support::changedPixels(
      before, screen.frame(), {0, 0, screen.run.g.getMaxX(), screen.run.g.getMaxY()});
  // The panel left "RECORD OFF" in the box, so clearing has to change something. Without this
  // check the loop below would pass on an empty list.
  ASSERT_FALSE(changed.empty());
  for (const Pixel& p : changed) {
    EXPECT_TRUE((ScreenBox{0, rowY, 80, rowY + 10}.contains(p.x, p.y)))
        << "(" << p.x << ", " << p.y << ")";
    EXPECT_EQ(screen.pixel(p.x, p.y), kBlack);
  }
}

TEST_F(MessageLine, ALongerTextIsCutAtColumn80) {
  showMessage(screen.run, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Characters are 8 pixels wide, so 80 columns hold ten of them, A to J. The dark gap shows that
  // K and the rest were not drawn further right.
  EXPECT_TRUE(screen.shows(0, rowY, "ABCDEFGHIJ", kLightRed));
  EXPECT_TRUE(gapIsDark());
}

TEST_F(MessageLine, SwitchBoxesFollowTheirFlags) {
  SwitchState& switches = screen.run.state.switches;
  switches.trackOn = true;
  switches.aircraftOn = false;
  switches.omniOn = true;
  showTrackState(screen.run);
  showAircraftState(screen.run);
  showOmniState(screen.run);
  // The trailing space covers the cell where the last F of "TRACK OFF" stood, so a redraw that
  // leaves old pixels behind is noticed.
  EXPECT_TRUE(screen.shows(183, rowY, "TRACK ON ", kLightBlue));
  EXPECT_TRUE(screen.shows(386, rowY, "AIRCRAFT OFF", kCyan));
  EXPECT_TRUE(screen.shows(569, rowY, "OMNI ON ", kLightGrey));
  switches.trackOn = false;
  switches.omniOn = false;
  showTrackState(screen.run);
  showOmniState(screen.run);
  EXPECT_TRUE(screen.shows(183, rowY, "TRACK OFF", kLightBlue));
  EXPECT_TRUE(screen.shows(569, rowY, "OMNI OFF", kLightGrey));
}

}  // namespace
}  // namespace norvane
