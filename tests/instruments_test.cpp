/*
 * Draws the panel instruments into an in-memory screen and checks them pixel by pixel, mostly on
 * the Vga, Ega and Hercules adapters. A test prepares a FlightScreen with panel(), which leaves
 * the moving parts out, or flight(), which includes them, then changes run.state and calls a draw
 * function. The result is compared with an earlier frame, a second screen that reached the same
 * state by another route, or positions worked out by hand. Needles are drawn in XOR, so an update
 * must first undo the needle on screen; the values last drawn are kept in run.state, and the tests
 * read or set them too. A first drawing therefore has to come before any update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "instruments/adf_indicator.h"
#include "instruments/dme_readout.h"
#include "instruments/heading_indicator.h"
#include "instruments/map_aircraft.h"
#include "instruments/thrust_turn.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"
#include "programs/main_loop.h"
#include "sim/state.h"
#include "tests/support/flight_screen_fixture.h"

namespace norvane {
namespace {

using test_support::changedPixels;
using test_support::FlightScreen;
using test_support::Pixel;
using test_support::ScreenBox;

// GoogleTest appends this to the name of each instance, so it has to be unique within a suite and
// hold only letters, digits and underscores. It serves the suites whose parameter is the Adapter
// itself; those with a struct parameter pass their own function.
std::string adapterParamName(const ::testing::TestParamInfo<Adapter>& info) {
  return test_support::adapterName(info.param);
}

// Reaches 100 pixels each way, more than the longest needle checked here: the ADF tip lies at most
// 80 from its centre and the VOR end at most 86 to the side. A needle left behind at the wrong
// angle therefore still falls inside the box.
ScreenBox dialBox(int cx, int cy) {
  return {cx - 100, cy - 100, cx + 100, cy + 100};
}

// getMaxX and getMaxY give the last column and row, not the size, and a ScreenBox includes its
// right and bottom edges, so no pixel is missed.
ScreenBox wholeScreen(const norvane::Run& run) {
  return {0, 0, run.g.getMaxX(), run.g.getMaxY()};
}

// True when the pixels are exactly the raster of one straight line from `from` to `to`: both ends
// lit and nothing off the segment.
::testing::AssertionResult isSegment(const std::vector<Pixel>& pixels, Pixel from, Pixel to) {
  const auto has = [&](Pixel p) {
    return std::find(pixels.begin(), pixels.end(), p) != pixels.end();
  };
  if (!has(from) || !has(to)) {
    return ::testing::AssertionFailure()
           << "an end of the line from (" << from.x << ", " << from.y << ") to (" << to.x << ", "
           << to.y << ") is not lit; " << pixels.size() << " pixels changed";
  }
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  // The cross product over the length gives the distance from the line, the dot product over the
  // length the position along it. For a line from (320, 303) straight down to (320, 465), the
  // pixel (321, 400) is 1 off and 97 along, and so is refused.
  for (const Pixel& p : pixels) {
    const double off = std::fabs((p.x - from.x) * dy - (p.y - from.y) * dx) / length;
    const double along = ((p.x - from.x) * dx + (p.y - from.y) * dy) / length;
    // A raster pixel is up to half a pixel away from the ideal line, so 0.75 lets rounding through
    // but not a neighbouring second line. The half pixel at either end does the same for the
    // length.
    if (off > 0.75 || along < -0.5 || along > length + 0.5) {
      return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") lies off the line";
    }
  }
  // A raster line has one pixel for each step of its longer axis, plus the starting one: from
  // (320, 303) to (406, 379) that is max(86, 76) + 1 = 87. The count catches gaps, which the
  // distance check above cannot see.
  const auto steps = static_cast<std::size_t>(std::max(std::fabs(dx), std::fabs(dy))) + 1;
  if (pixels.size() != steps) {
    return ::testing::AssertionFailure()
           << pixels.size() << " pixels changed, the line has " << steps;
  }
  return ::testing::AssertionSuccess();
}

// The list must not be empty, since the end iterator would be dereferenced; callers that cannot be
// sure assert it first. Among several pixels in the top row the first in the list is returned.
Pixel topmost(const std::vector<Pixel>& pixels) {
  return *std::min_element(pixels.begin(), pixels.end(),
                           [](Pixel a, Pixel b) { return a.y < b.y; });
}

Pixel lowest(const std::vector<Pixel>& pixels) {
  return *std::max_element(pixels.begin(), pixels.end(),
                           [](Pixel a, Pixel b) { return a.y < b.y; });
}

// ---------------------------------------------------------------------------------------------
// ADF needle

struct AdfTip {
  Adapter adapter;
  int rise;  // pixels from the centre up to the tip of a needle pointing straight up
  int drop;  // and down to its tail
};

class AdfNeedle : public ::testing::TestWithParam<AdfTip> {};

// The needle is first drawn for the start and then moved to 180, so both halves of the update are
// tested: undoing the old needle and drawing the new one. Were the old one still there, its tip on
// Vga would hang 80 below the centre and the tail check of 70 would fail.
TEST_P(AdfNeedle, PointsStraightUpForAStationAhead) {
  FlightScreen screen(GetParam().adapter);
  screen.panel();
  const Framebuffer bare = screen.frame();
  norvane::Run& run = screen.run;
  drawAdfNeedleFirst(run);
  run.state.radio.relativeBearing = 180;
  drawAdfNeedle(run);
  const PanelAnchors& p = run.panel;
  const auto needle = changedPixels(bare, screen.frame(), dialBox(p.adfCentreX, p.adfCentreY));
  ASSERT_FALSE(needle.empty());
  const Pixel tip = topmost(needle);
  EXPECT_EQ(tip.x, p.adfCentreX);
  EXPECT_EQ(p.adfCentreY - tip.y, GetParam().rise);
  // The tail hangs below; the needle drawn for the start, tip down, is gone.
  EXPECT_EQ(lowest(needle).y - p.adfCentreY, GetParam().drop);
  // Each pixel must be the bare panel XORed with 14 exactly once; a row drawn twice would show the
  // bare panel again. The centre row itself is left out.
  for (int y = tip.y; y < p.adfCentreY; ++y) {
    EXPECT_EQ(screen.pixel(p.adfCentreX, y), bare.at(p.adfCentreX, y) ^ 14) << "row " << y;
  }
  EXPECT_EQ(run.state.adf.adfDrawnBearing, 180);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdfNeedle,
                         ::testing::Values(AdfTip{Adapter::Vga, 80, 70},
                                           AdfTip{Adapter::Ega, 62, 54},
                                           AdfTip{Adapter::Hercules, 60, 53}),
                         [](const auto& info) {
                           return test_support::adapterName(info.param.adapter);
                         });

// 0.4 rounds to 0, the bearing the needle already has. With an empty list of exceptions
// sameOutside compares the entire frame, so a needle undone and not redrawn would show.
TEST(AdfNeedleChange, ARoundedBearingThatStaysDrawsNothing) {
  FlightScreen screen;
  screen.flight();
  const Framebuffer before = screen.frame();
  screen.run.state.radio.relativeBearing = 0.4;
  drawAdfNeedle(screen.run);
  EXPECT_TRUE(test_support::sameOutside(before, screen.frame(), {}));
}

// 360 and 0 are different rounded values, so adfDrawnBearing has to move on to 0, but they are the
// same direction. The redraw must undo the needle of 360 with the very pixels it was drawn with.
TEST(AdfNeedleChange, From360To0RedrawsAtTheSamePlace) {
  FlightScreen screen;
  screen.flight();
  norvane::Run& run = screen.run;
  run.state.radio.relativeBearing = 360;
  drawAdfNeedle(run);
  const Framebuffer at360 = screen.frame();
  run.state.radio.relativeBearing = 0;
  drawAdfNeedle(run);
  EXPECT_EQ(run.state.adf.adfDrawnBearing, 0);
  EXPECT_TRUE(test_support::sameOutside(at360, screen.frame(), {}));
}

// Bearings this large do not fit an integer or an angle table. Each must still draw a needle that
// the next update can undo entirely: a remnant could stretch the extent measured at the end beyond
// 80 up and 70 down, the Vga figures of the table above.
TEST(AdfNeedleChange, ABearingFromOutsideTheTablesStillDrawsOneNeedle) {
  FlightScreen screen;
  screen.panel();
  const Framebuffer bare = screen.frame();
  norvane::Run& run = screen.run;
  drawAdfNeedleFirst(run);
  run.state.radio.relativeBearing = 1e30;
  drawAdfNeedle(run);
  run.state.radio.relativeBearing = -1e300;
  drawAdfNeedle(run);
  run.state.radio.relativeBearing = 180;
  drawAdfNeedle(run);
  const PanelAnchors& p = run.panel;
  const auto needle = changedPixels(bare, screen.frame(), dialBox(p.adfCentreX, p.adfCentreY));
  EXPECT_EQ(topmost(needle).y, p.adfCentreY - 80);
  EXPECT_EQ(lowest(needle).y, p.adfCentreY + 70);
}

// ---------------------------------------------------------------------------------------------
// VOR needle, flag and OBS readout

struct VorNeedleCase {
  Adapter adapter;
  double cdiAngle;
  Pixel hinge, end;
};

// The cast to int keeps the decimal point out of the name, where GoogleTest does not accept it.
// Angles must be distinct as whole numbers for each adapter and not negative, or the names would
// clash or be invalid.
std::string vorCaseName(const ::testing::TestParamInfo<VorNeedleCase>& info) {
  return std::string(test_support::adapterName(info.param.adapter)) + "At" +
         std::to_string(static_cast<int>(info.param.cdiAngle));
}

class VorNeedle : public ::testing::TestWithParam<VorNeedleCase> {};

TEST_P(VorNeedle, HangsFromTheHingeToItsEndOnTheCircle) {
  const VorNeedleCase& c = GetParam();
  FlightScreen screen(c.adapter);
  screen.panel();
  const Framebuffer bare = screen.frame();
  norvane::Run& run = screen.run;
  // Drawn first from another angle, then moved by the per-pass update.
  const double first = c.cdiAngle == 1620 ? 0 : 1620;
  run.state.radio.cdiAngle = first;
  drawVorNeedleFirst(run);
  // The update takes the needle to undo from cdiShown, so it has to hold the angle just drawn.
  // With navFlagShown equal to the current flag, no text is written and the needle is the only
  // change in the dial.
  run.state.vor.cdiShown = first;
  run.state.vor.navFlagShown = run.state.radio.navFlag;
  run.state.radio.cdiAngle = c.cdiAngle;
  drawVorIndicator(run);
  const PanelAnchors& p = run.panel;
  const auto needle = changedPixels(bare, screen.frame(), dialBox(p.vorCentreX, p.vorCentreY));
  // An exact segment also proves that nothing of the first needle is left, since any other pixel
  // lies off the line or spoils the count.
  EXPECT_TRUE(isSegment(needle, c.hinge, c.end));
  for (const Pixel& px : needle)
    EXPECT_EQ(screen.pixel(px.x, px.y), bare.at(px.x, px.y) ^ 14);
  EXPECT_EQ(run.state.vor.cdiShown, c.cdiAngle);
}

// The ends for 1530 and 1710, 90 either side of the on-course 1620, mirror each other about the
// hinge's column: on Vga 406 and 234 are both 86 away from 320. A smaller angle swings the end to
// the right.
INSTANTIATE_TEST_SUITE_P(Angles, VorNeedle,
                         ::testing::Values(
                             // On course the needle stands vertical through the centre.
                             VorNeedleCase{Adapter::Vga, 1620, {320, 303}, {320, 465}},
                             VorNeedleCase{Adapter::Ega, 1620, {320, 221}, {320, 338}},
                             VorNeedleCase{Adapter::Hercules, 1620, {360, 220}, {360, 337}},
                             // Ten degrees off course lays its end level with the centre.
                             VorNeedleCase{Adapter::Vga, 1530, {320, 303}, {406, 379}},
                             VorNeedleCase{Adapter::Vga, 1710, {320, 303}, {234, 379}},
                             VorNeedleCase{Adapter::Ega, 1530, {320, 221}, {400, 276}},
                             VorNeedleCase{Adapter::Ega, 1710, {320, 221}, {240, 276}},
                             VorNeedleCase{Adapter::Hercules, 1530, {360, 220}, {443, 275}},
                             VorNeedleCase{Adapter::Hercules, 1710, {360, 220}, {277, 275}},
                             // Before any capture: a short stub above the hinge.
                             VorNeedleCase{Adapter::Vga, 0, {320, 303}, {320, 293}}),
                         vorCaseName);

struct VorWindows {
  Adapter adapter;
  Pixel flag, obs;
};

class VorText : public ::testing::TestWithParam<VorWindows> {
 protected:
  FlightScreen screen{GetParam().adapter};
};

// The needle at 1545 crosses the flag window on every adapter.
TEST_P(VorText, AFlagChangeRewritesTheWindowAndKeepsTheNeedleCrossingIt) {
  norvane::Run& run = screen.run;
  screen.panel();
  const Framebuffer bare = screen.frame();
  run.state.radio.cdiAngle = 1545;
  drawVorNeedleFirst(run);
  const Pixel flag = GetParam().flag;
  // The Ega window is ten columns narrower than the others. Both edges are included, so it covers
  // 31 columns instead of 41, and 11 rows.
  const ScreenBox window{flag.x, flag.y, flag.x + (GetParam().adapter == Adapter::Ega ? 30 : 40),
                         flag.y + 10};
  // Taken before any text is written, so it holds just the needle's own pixels inside the window;
  // the loop below uses it to work out the expected colours.
  const auto needle = changedPixels(bare, screen.frame(), window);
  ASSERT_GT(needle.size(), 5U) << "the needle should cross the flag window";
  // Marks the needle as already drawn at 1545, so the calls below rewrite only the flag text and
  // any change to the needle comes from that rewrite.
  run.state.vor.cdiShown = 1545;
  drawVorIndicator(run);  // writes FROM
  EXPECT_EQ(run.state.vor.navFlagShown, NavFlag::From);
  run.state.radio.navFlag = NavFlag::To;
  drawVorIndicator(run);

  // Works out every pixel of the window: the glyph colour or black, with the needle XORed on top.
  // A needle pixel on black shows 14, one on a lit glyph pixel 3 ^ 14 = 13.
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      const std::string text = " TO ";
      const int cell = (x - flag.x) / 8;
      const int row = y - flag.y;
      bool lit = false;
      // Four characters of 8 by 8 fill 32 columns and 8 rows; whatever the window has beyond that
      // must be black apart from the needle.
      if (cell < 4 && row < 8) {
        const GlyphRows& g = glyphRows(static_cast<unsigned char>(text[cell]));
        // Bit 7 of a glyph row is its leftmost pixel. At x = flag.x + 10 the cell is 1, the letter
        // T, and the column within it 2, so bit 5 decides.
        lit = (g[static_cast<std::size_t>(row)] >> (7 - (x - flag.x) % 8)) & 1U;
      }
      const bool onNeedle = std::find(needle.begin(), needle.end(), Pixel{x, y}) != needle.end();
      const int expected = (lit ? 3 : 0) ^ (onNeedle ? 14 : 0);
      // ASSERT rather than EXPECT ends the test at the first wrong pixel. The message is evaluated
      // only on failure, so a screen is saved at most once.
      ASSERT_EQ(screen.pixel(x, y), expected)
          << "at (" << x << ", " << y << ")\n  screen written to "
          << test_support::saveScreen(screen.frame());
    }
  }
}

// NAV is written before the unknown flag, so an empty window afterwards proves that the old text
// was cleared and not merely that nothing new was written.
TEST_P(VorText, NavIsWrittenInRedAndAnUnknownFlagLeavesTheWindowEmpty) {
  norvane::Run& run = screen.run;
  screen.flight();
  const Pixel flag = GetParam().flag;
  run.state.radio.navFlag = NavFlag::Nav;
  drawVorIndicator(run);
  EXPECT_TRUE(screen.shows(flag.x + 5, flag.y, "NAV", 12));
  run.state.radio.navFlag = static_cast<NavFlag>('x');
  drawVorIndicator(run);
  EXPECT_TRUE(screen.shows(flag.x, flag.y, "    ", 0));
}

// The values go from two digits to three and then to one. After 360, the reading of 4 has to clear
// the two digits to its left, and the label ten rows below must survive each rewrite.
TEST_P(VorText, TheObsIsRightAlignedOverItsLabel) {
  norvane::Run& run = screen.run;
  screen.flight();
  const Pixel obs = GetParam().obs;
  drawObsReadout(run);
  EXPECT_TRUE(screen.shows(obs.x, obs.y, " 90", 3));
  EXPECT_TRUE(screen.shows(obs.x, obs.y + 10, "OBS", 3));
  run.state.radio.obs = 360;
  drawObsReadout(run);
  EXPECT_TRUE(screen.shows(obs.x, obs.y, "360", 3));
  run.state.radio.obs = 4;
  drawObsReadout(run);
  EXPECT_TRUE(screen.shows(obs.x, obs.y, "  4", 3));
  EXPECT_TRUE(screen.shows(obs.x, obs.y + 10, "OBS", 3));
  EXPECT_EQ(run.state.vor.obsShown, 4);
}

// Whatever a course from outside (a marks file) writes stays inside the OBS window, so that the
// next course clears all of it.
TEST_P(VorText, AnOverWideCourseIsClearedWholeByTheNext) {
  // Each value gets a pair of new screens, so nothing left by one can hide a fault of the next.
  // The second screen shows 90 without ever having held the wide course; an identical frame means
  // no pixel of it remained, inside the window or out.
  for (const double wide : {123456.0, -7777.0, 1e30}) {
    SCOPED_TRACE(wide);
    FlightScreen afterWide(GetParam().adapter);
    afterWide.flight();
    afterWide.run.state.radio.obs = wide;
    drawObsReadout(afterWide.run);
    afterWide.run.state.radio.obs = 90;
    drawObsReadout(afterWide.run);
    FlightScreen direct(GetParam().adapter);
    direct.flight();
    drawObsReadout(direct.run);
    EXPECT_TRUE(test_support::sameOutside(direct.frame(), afterWide.frame(), {}));
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, VorText,
                         ::testing::Values(VorWindows{Adapter::Vga, {350, 349}, {350, 399}},
                                           VorWindows{Adapter::Ega, {350, 256}, {350, 286}},
                                           VorWindows{Adapter::Hercules, {390, 245}, {390, 295}}),
                         [](const auto& info) {
                           return test_support::adapterName(info.param.adapter);
                         });

class OmniLine : public ::testing::Test {
 protected:
  // Goes through the same state as the command: the switch is flipped and omniLineSynced cleared
  // before syncOmniLine brings the map into line with the switch. Calling it twice switches the
  // line on and off again.
  static void switchOmni(norvane::Run& run) {
    run.state.switches.omniOn = !run.state.switches.omniOn;
    run.state.switches.omniLineSynced = false;
    syncOmniLine(run);
  }
  ScreenBox map(const norvane::Run& run) const {
    return {0, 0, run.g.getMaxX(), run.display.mapBottomY};
  }
};

TEST_F(OmniLine, SwitchingOnTwiceLeavesTheMapAsItWas) {
  FlightScreen screen;
  screen.flight();
  const Framebuffer before = screen.frame();
  switchOmni(screen.run);
  const auto line = changedPixels(before, screen.frame(), map(screen.run));
  // A dashed line right across the map, through NDB 1 at the map origin.
  EXPECT_GT(line.size(), 150U);
  // The map is part of the whole screen, so equal counts mean that not a single pixel changed
  // outside the map.
  EXPECT_EQ(changedPixels(before, screen.frame(), wholeScreen(screen.run)).size(), line.size());
  switchOmni(screen.run);
  EXPECT_TRUE(test_support::sameOutside(before, screen.frame(), {}));
}

// One screen has the line on while the course goes from 90 to 92, the other sets 92 first and then
// switches on. Equal frames show that the line of 90 was taken away and that of 92 drawn once. The
// third screen covers a course change with the line off.
TEST_F(OmniLine, ACourseChangeMovesTheLineOnlyWhileItIsOn) {
  FlightScreen moved;
  moved.flight();
  drawObsReadout(moved.run);
  switchOmni(moved.run);
  moved.run.state.radio.obs = 92;
  drawObsReadout(moved.run);

  FlightScreen direct;
  direct.flight();
  direct.run.state.radio.obs = 92;
  drawObsReadout(direct.run);
  switchOmni(direct.run);
  EXPECT_TRUE(test_support::sameOutside(direct.frame(), moved.frame(), {}));

  FlightScreen off;
  off.flight();
  const Framebuffer before = off.frame();
  off.run.state.radio.obs = 92;
  drawObsReadout(off.run);
  EXPECT_TRUE(changedPixels(before, off.frame(), map(off.run)).empty());
}

// O as the very first command, before the first pass has written the OBS: the line is the one of
// the course shown, and switching it off leaves the map as it was.
TEST_F(OmniLine, AsTheFirstCommandItFollowsTheCourseShown) {
  // Two flights run side by side: one gets O twice, the other no key at all and serves as the
  // reference.
  test_support::HeadlessRun withO;
  withO.script({'O', 'O'});
  startFlight(withO.run);
  test_support::HeadlessRun without;
  without.script({});
  startFlight(without.run);
  runPass(without.run);
  // The frame is kept before the line is added to the reference by hand. The reference's current
  // frame then stands for the line on, and this copy for the line off.
  const Framebuffer noLine = without.run.g.frame();
  drawOmniLine(without.run, 90);

  // Each pass takes one command: the first switches the line on, the second off again, and the map
  // is compared after each.
  runPass(withO.run);
  EXPECT_TRUE(changedPixels(without.run.g.frame(), withO.run.g.frame(), map(withO.run)).empty())
      << "the line of the OBS, 90, and no other; screen written to "
      << test_support::saveScreen(withO.run.g.frame());
  runPass(withO.run);
  EXPECT_TRUE(changedPixels(noLine, withO.run.g.frame(), map(withO.run)).empty())
      << "switched off, no line is left; screen written to "
      << test_support::saveScreen(withO.run.g.frame());
}

TEST_F(OmniLine, TheInteractiveEditionNeverDrawsIt) {
  FlightScreen screen(Adapter::Vga, simEdition());
  screen.flight();
  const Framebuffer before = screen.frame();
  screen.run.state.switches.omniOn = true;  // it has no O command; even so nothing shows
  screen.run.state.radio.obs = 92;
  drawObsReadout(screen.run);
  EXPECT_TRUE(changedPixels(before, screen.frame(), map(screen.run)).empty());
  EXPECT_TRUE(screen.shows(350, 399, " 92", 3));
}

// ---------------------------------------------------------------------------------------------
// Heading indicator

struct DiStart {
  Adapter adapter;
  Pixel east, north, south;  // label places at the start heading
  int lubberTop;
};

// Only the panel is drawn in SetUp, without the moving parts, so each test decides which piece of
// the card to add and can look at it alone.
class HeadingCard : public ::testing::TestWithParam<DiStart> {
 protected:
  FlightScreen screen{GetParam().adapter};
  void SetUp() override { screen.panel(); }
};

TEST_P(HeadingCard, StartsWithEastUnderTheLubberLine) {
  drawDiLabels(screen.run);
  const DiStart& want = GetParam();
  EXPECT_TRUE(screen.shows(want.east.x, want.east.y, "E", 15));
  EXPECT_TRUE(screen.shows(want.north.x, want.north.y, "N", 15));
  EXPECT_TRUE(screen.shows(want.south.x, want.south.y, "S", 15));
}

// At the start heading, drawDiTicks may add nothing but the lubber line to the panel, so every
// changed pixel has to be in the centre column.
TEST_P(HeadingCard, TheLubberLineRunsFromTheTopOfTheDialToTheNose) {
  const Framebuffer before = screen.frame();
  drawDiTicks(screen.run);
  const PanelAnchors& p = screen.run.panel;
  const auto changed = changedPixels(before, screen.frame(), wholeScreen(screen.run));
  ASSERT_FALSE(changed.empty());
  for (const Pixel& px : changed)
    EXPECT_EQ(px.x, p.diCentreX);
  EXPECT_EQ(topmost(changed).y, GetParam().lubberTop);
  for (int y = GetParam().lubberTop; y <= p.lubberBottomY; ++y) {
    EXPECT_EQ(screen.pixel(p.diCentreX, y), 12) << "row " << y;
  }
  EXPECT_NE(screen.pixel(p.diCentreX, GetParam().lubberTop - 1), 12);
  // The lubber line is drawn in a plain colour, but the needles rely on XOR, so the mode has to be
  // back at Xor when the ticks are done.
  EXPECT_EQ(screen.run.g.writeMode(), WriteMode::Xor);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, HeadingCard,
    ::testing::Values(DiStart{Adapter::Vga, {105, 302}, {31, 376}, {179, 376}, 284},
                      DiStart{Adapter::Ega, {105, 220}, {36, 273}, {174, 273}, 208},
                      DiStart{Adapter::Hercules, {117, 219}, {46, 272}, {188, 272}, 207}),
    [](const auto& info) { return test_support::adapterName(info.param.adapter); });

// The card as the aircraft update turns it.
void turnCard(norvane::Run& run, double heading) {
  // The new heading is set first and diCardHeading last, so that both draw calls can still tell
  // which card is on screen. The recorded heading is rounded to whole degrees: 123.4 becomes 123.
  run.state.aircraft.heading = heading;
  drawDiLabels(run);
  drawDiTicks(run);
  run.state.di.diCardHeading = static_cast<double>(std::lround(heading));
}

// Whether a long tick stands at screen angle `angle`: long ticks reach further in than short
// ones, so the card is probed just inside the short ticks' inner end.
bool longTickAt(const FlightScreen& screen, int angle) {
  const PanelAnchors& p = screen.run.panel;
  const ScreenPoint probe =
      screen.run.tables.tablePoint(p.diCentreX, p.diCentreY, angle, p.longTickRadius + 1);
  // The tick and the probe are each rounded to whole pixels and may differ by one, so any of the
  // nine pixels around the probe counts.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (screen.pixel(probe.x + dx, probe.y + dy) == 15) return true;
    }
  }
  return false;
}

bool noTickReachesIn(const FlightScreen& screen, int angle) {
  const PanelAnchors& p = screen.run.panel;
  // The neighbouring degrees are probed as well, so that a tick reaching in slightly off its angle
  // is noticed. The pixels must be black, which also excludes the lubber line's colour.
  for (int a : {angle - 1, angle, angle + 1}) {
    const ScreenPoint probe =
        screen.run.tables.tablePoint(p.diCentreX, p.diCentreY, a, p.longTickRadius + 1);
    if (screen.pixel(probe.x, probe.y) != 0) return false;
  }
  return true;
}

// Long ticks every 10 degrees from `first`, short ones between; the lubber line's column aside.
void expectLongTicksFrom(const FlightScreen& screen, int first) {
  for (int angle = first; angle < first + 360; angle += 10) {
    // Screen angle 270 is the top of the dial, where the lubber line covers the tick. Starting
    // from 0 it falls on a long tick, from 5 on a short one; either way the pair is skipped.
    // Starting from 7 neither happens and all 36 pairs are probed.
    if (angle % 360 == 270 || (angle + 5) % 360 == 270) continue;
    EXPECT_TRUE(longTickAt(screen, angle)) << "long tick at " << angle;
    EXPECT_TRUE(noTickReachesIn(screen, angle + 5)) << "short tick at " << angle + 5;
  }
}

TEST_P(HeadingCard, TurnsTicksAndLabelsWithTheHeading) {
  norvane::Run& run = screen.run;
  drawInstrumentsFirst(run);
  expectLongTicksFrom(screen, 0);
  // The card turns against the heading, so the first long tick stands at (10 - heading mod 10) mod
  // 10: 275 gives 5, the rounded 123 gives 7 and 270 gives 0. Each turn starts from the previous
  // card, so old ticks must go too.
  turnCard(run, 275);
  expectLongTicksFrom(screen, 5);
  turnCard(run, 123.4);  // set 7
  expectLongTicksFrom(screen, 7);
  turnCard(run, 270);
  expectLongTicksFrom(screen, 0);
}

// Compared with the start places (105, 302) and (31, 376), E at the top has moved 6 pixels left
// and N at the left 6 pixels down.
TEST(HeadingCardTurn, FiveDegreesRightMovesEveryLabelFiveDegreesAnticlockwise) {
  FlightScreen screen;
  screen.flight();
  turnCard(screen.run, 275);
  // Under the lubber line the pilot now reads 095.
  EXPECT_TRUE(screen.shows(99, 302, "E", 15));
  EXPECT_TRUE(screen.shows(31, 382, "N", 15));
}

// From 270 to 280 the long ticks land on one another, so only the labels may change. They lie
// within longTickRadius, the inner end of the long ticks; a changed pixel at or beyond that radius
// means the ticks were touched.
TEST(HeadingCardTurn, TurnsOfWholeTensKeepTheTicksAndMoveTheLabels) {
  FlightScreen screen;
  screen.flight();
  norvane::Run& run = screen.run;
  const Framebuffer before = screen.frame();
  turnCard(run, 280);
  const PanelAnchors& p = run.panel;
  const auto changed = changedPixels(before, screen.frame(), dialBox(p.diCentreX, p.diCentreY));
  ASSERT_FALSE(changed.empty());
  for (const Pixel& px : changed) {
    const double r = std::hypot(px.x - p.diCentreX, px.y - p.diCentreY);
    EXPECT_LT(r, p.longTickRadius) << "a tick changed at (" << px.x << ", " << px.y << ")";
  }
}

// A card drawn fresh at `heading`, as the flight starts.
void startAt(FlightScreen& screen, double heading) {
  // Both headings have to be set before flight() draws, so that the first drawing itself shows
  // this card and no turn is involved.
  screen.run.state.aircraft.heading = heading;
  screen.run.state.di.diCardHeading = heading;
  screen.flight();
}

// A jump of the card (a mark recall, a replay) leaves the card that turning there a degree at a
// time draws: every label whole.
TEST(HeadingCardTurn, AfterAJumpOfAnySizeEveryLabelIsWhole) {
  for (const Adapter adapter : test_support::kAdapters) {
    for (const double heading : {285.0, 300.0, 255.0, 90.0, 0.0, 123.4, 181.0}) {
      SCOPED_TRACE(std::string(test_support::adapterName(adapter)) + " to " +
                   std::to_string(heading));
      FlightScreen jumped(adapter);
      jumped.flight();
      jumped.run.state.aircraft.heading = heading;
      turnHeadingCard(jumped.run);
      FlightScreen turned(adapter);
      turned.flight();
      // Walks towards the target from the start heading of 270, downwards for smaller headings and
      // upwards for larger ones.
      const double step = heading < 270 ? -1 : 1;
      // Visits the whole degrees strictly between 270 and the target; the target follows after the
      // loop. For 123.4 these are 269 down to 124, for 285 they are 271 up to 284.
      for (double on = 270 + step; step * (heading - on) > 0; on += step) {
        turned.run.state.aircraft.heading = on;
        turnHeadingCard(turned.run);
      }
      turned.run.state.aircraft.heading = heading;
      turnHeadingCard(turned.run);
      EXPECT_TRUE(test_support::sameOutside(turned.frame(), jumped.frame(), {}));
    }
  }
}

// First two cards drawn from scratch are compared, then a turn from 360 to 0, which must put back
// exactly the pixels it takes away.
TEST(HeadingCardTurn, HeadingsZeroAnd360ShowTheSameCard) {
  FlightScreen zero;
  startAt(zero, 0);
  FlightScreen full;
  startAt(full, 360);
  EXPECT_TRUE(test_support::sameOutside(zero.frame(), full.frame(), {}));
  const Framebuffer at360 = full.frame();
  turnCard(full.run, 0);
  EXPECT_TRUE(test_support::sameOutside(at360, full.frame(), {}));
}

// ---------------------------------------------------------------------------------------------
// DME readout

struct DmePlaces {
  Adapter adapter;
  Pixel number;
  Pixel windowCorner;   // bottom right
  Pixel windowTopLeft;  // worked out by hand from the DI centre
};

class DmeReadout : public ::testing::TestWithParam<DmePlaces> {
 protected:
  FlightScreen screen{GetParam().adapter};
  void SetUp() override { screen.flight(); }
  void at(double distance) {
    screen.run.state.radio.stationDistance = distance;
    drawDmeReadout(screen.run);
  }
  // A pixel inside the window that only a rewrite clears.
  void mark() { screen.run.g.putPixel(GetParam().windowCorner.x, GetParam().windowCorner.y, 5); }
  bool marked() const {
    return screen.pixel(GetParam().windowCorner.x, GetParam().windowCorner.y) == 5;
  }
};

TEST_P(DmeReadout, RewritesExactlyWhereTheTenthsChange) {
  const Pixel n = GetParam().number;
  at(29.9);
  EXPECT_TRUE(screen.shows(n.x, n.y, "0.1", 3));
  EXPECT_TRUE(screen.shows(n.x, n.y + 10, "DME", 3));
  at(30.1);
  EXPECT_TRUE(screen.shows(n.x, n.y, "0.2", 3));
  mark();
  for (double d : {31.0, 40.0, 49.0, 49.99})
    at(d);
  EXPECT_TRUE(marked()) << "rewritten between 31 and 49";
  at(50.01);
  EXPECT_FALSE(marked());
  EXPECT_TRUE(screen.shows(n.x, n.y, "0.3", 3));
}

// The corners of the window are cleared by a rewrite, the pixels just beyond them are not: the
// window has exactly its own size on every adapter.
TEST_P(DmeReadout, ARewriteClearsItsWindowAndNothingAroundIt) {
  const Pixel low = GetParam().windowTopLeft;
  const Pixel high = GetParam().windowCorner;
  const std::vector<Pixel> inside{low, {high.x, low.y}, {low.x, high.y}, high};
  const std::vector<Pixel> outside{{low.x - 1, low.y},   {low.x, low.y - 1},  {high.x + 1, low.y},
                                   {high.x, low.y - 1},  {low.x - 1, high.y}, {low.x, high.y + 1},
                                   {high.x + 1, high.y}, {high.x, high.y + 1}};
  // Moving from 29.9 to 30.1 changes the reading from 0.1 to 0.2 and so forces a rewrite. The
  // pixels are set between the two calls, since the first may itself clear the window.
  at(29.9);
  for (const std::vector<Pixel>* pixels : {&inside, &outside})
    for (const Pixel& p : *pixels)
      screen.run.g.putPixel(p.x, p.y, 5);
  at(30.1);
  for (const Pixel& p : inside)
    EXPECT_EQ(screen.pixel(p.x, p.y), 0) << "(" << p.x << ", " << p.y << ") inside";
  for (const Pixel& p : outside)
    EXPECT_EQ(screen.pixel(p.x, p.y), 5) << "(" << p.x << ", " << p.y << ") outside";
}

TEST_P(DmeReadout, NearTheStationShowsZeroOnce) {
  const Pixel n = GetParam().number;
  // Starting from 50 makes sure that a reading other than 0.0 is on screen, so that 5 has to
  // rewrite it. The later distances all round to 0.0 and must leave the mark alone.
  at(50);
  at(5);
  EXPECT_TRUE(screen.shows(n.x, n.y, "0.0", 3));
  mark();
  for (double d : {0.0, 9.99, 3.0})
    at(d);
  EXPECT_TRUE(marked());
}

// 100.0 and beyond: five characters end at the window's right edge, and a longer reading is cut
// at the window; the next reading clears all of it.
TEST_P(DmeReadout, AWideReadingStaysInsideTheWindow) {
  const Pixel n = GetParam().number;
  at(24700);
  // Five characters of 8 pixels starting 7 left of the usual place end exactly at the window's
  // right edge: on Vga 89 + 40 - 1 = 128.
  EXPECT_TRUE(screen.shows(n.x - 7, n.y, "123.5", 3));
  FlightScreen direct(GetParam().adapter);
  direct.flight();
  direct.run.state.radio.stationDistance = 1000;
  drawDmeReadout(direct.run);
  for (const double wide : {24700.0, 200000.0, 1e30}) {
    SCOPED_TRACE(wide);
    FlightScreen afterWide(GetParam().adapter);
    afterWide.flight();
    afterWide.run.state.radio.stationDistance = wide;
    drawDmeReadout(afterWide.run);
    afterWide.run.state.radio.stationDistance = 1000;
    // 1000 reads 5.0, three characters only, so anything the wide reading left beside it would
    // show up against the screen that never had one.
    drawDmeReadout(afterWide.run);
    EXPECT_TRUE(afterWide.shows(n.x, n.y, "5.0", 3));
    EXPECT_TRUE(test_support::sameOutside(direct.frame(), afterWide.frame(), {}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, DmeReadout,
    ::testing::Values(DmePlaces{Adapter::Vga, {96, 419}, {128, 439}, {88, 409}},
                      DmePlaces{Adapter::Ega, {96, 306}, {128, 321}, {88, 306}},
                      DmePlaces{Adapter::Hercules, {108, 305}, {140, 325}, {100, 305}}),
    [](const auto& info) { return test_support::adapterName(info.param.adapter); });

// ---------------------------------------------------------------------------------------------
// Thrust bar and turn marker

class ThrustBar : public ::testing::TestWithParam<Adapter> {
 protected:
  FlightScreen screen{GetParam()};
  void SetUp() override { screen.flight(); }
  void thrust(double value, bool keyboard = true) {
    screen.run.state.aircraft.thrust = value;
    screen.run.state.controls.keyboardControl = keyboard;
    drawSpeedBar(screen.run);
  }
  // The bar's height and colour, checked to be the same in both of its columns.
  std::pair<int, int> bar() const {
    // Counts upwards from the bottom row until a black pixel. An empty bar yields height 0 and
    // colour 0, which is why the test for zero thrust looks at the height alone.
    const int my = screen.run.g.getMaxY();
    const int colour = screen.pixel(3, my);
    int height = 0;
    while (my - height >= 0 && screen.pixel(3, my - height) != 0) {
      EXPECT_EQ(screen.pixel(3, my - height), colour);
      EXPECT_EQ(screen.pixel(4, my - height), colour);
      ++height;
    }
    EXPECT_EQ(screen.pixel(4, my - height), 0);
    return {height, colour};
  }
  // A full bar ends in the row just below the VOR centre, as the bottom row counts as its first
  // pixel.
  int fullHeight() const { return screen.run.g.getMaxY() - screen.run.panel.vorCentreY; }
};

// At 0.25 the keyboard bar is 60 pixels high but the stick bar 16, from 0.25 * 65 = 16.25.
// Likewise -0.5 on the stick gives 32 from 32.5. Negative thrust shows the same height in colour 9
// instead of 15.
TEST_P(ThrustBar, KeyboardAndStickThrustHaveTheirOwnScales) {
  thrust(0.25);
  EXPECT_EQ(bar(), std::make_pair(60, 15));
  thrust(0.25, false);
  EXPECT_EQ(bar(), std::make_pair(16, 15));
  // 65 pixels for each unit of stick thrust, cut to whole pixels.
  thrust(1, false);
  EXPECT_EQ(bar(), std::make_pair(65, 15));
  thrust(-0.5, false);
  EXPECT_EQ(bar(), std::make_pair(32, 9));
  thrust(-0.25);
  EXPECT_EQ(bar(), std::make_pair(60, 9));
  thrust(0);
  EXPECT_EQ(bar().first, 0);
}

// 0.5 already reaches the limit on each adapter. Larger values have the same capped height, and
// the frame must stay identical, colour included, even for the negative one: at an unchanged
// height the bar is not redrawn.
TEST_P(ThrustBar, NeverReachesAboveTheDialRow) {
  thrust(0.5);
  EXPECT_EQ(bar(), std::make_pair(fullHeight(), 15));
  const Framebuffer full = screen.frame();
  thrust(2);
  thrust(-1e30);
  EXPECT_TRUE(test_support::sameOutside(full, screen.frame(), {}));
  EXPECT_EQ(screen.run.state.thrustTurn.speedBarShown, fullHeight());
}

TEST_P(ThrustBar, TheTurnMarkerMovesAPixelForATenthOfADegree) {
  norvane::Run& run = screen.run;
  const int my = run.g.getMaxY();
  // Returns the columns in which both marker rows are lit. A column lit in one row only, or in
  // another colour, fails at once, and a marker not taken away from the previous call would add
  // columns to the result.
  const auto markerAt = [&](double turnRate) {
    run.state.aircraft.turnRate = turnRate;
    drawTurnMarker(run);
    std::vector<int> columns;
    for (int x = 10; x <= 51; ++x) {
      const bool lit = screen.pixel(x, my - 4) == 15 && screen.pixel(x, my - 5) == 15;
      if (lit) {
        columns.push_back(x);
      } else {
        EXPECT_EQ(screen.pixel(x, my - 4) | screen.pixel(x, my - 5), 0) << "x " << x;
      }
    }
    return columns;
  };
  // The marker is two columns wide and rests at 30, with 10 pixels to a degree and a limit of 20
  // either way. So 2 gives 50, -2.5 stops at 10, 0.04 rounds to no shift, and -0.35 is 3.5 pixels,
  // rounded to 4 on the left: 26.
  EXPECT_EQ(markerAt(2), (std::vector<int>{50, 51}));
  EXPECT_EQ(markerAt(-2.5), (std::vector<int>{10, 11}));
  EXPECT_EQ(markerAt(0.04), (std::vector<int>{30, 31}));
  EXPECT_EQ(markerAt(-0.35), (std::vector<int>{26, 27}));
  EXPECT_EQ(markerAt(1e300), (std::vector<int>{50, 51}));
  EXPECT_EQ(run.g.writeMode(), WriteMode::Xor);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ThrustBar, ::testing::ValuesIn(test_support::kAdapters),
                         adapterParamName);

// ---------------------------------------------------------------------------------------------
// Wind indicator

struct WindCase {
  double direction, speed;
  const char* text;
};

class WindIndicator : public ::testing::TestWithParam<Adapter> {
 protected:
  FlightScreen screen{GetParam()};
  void SetUp() override { screen.flight(); }
  // Six characters of 8 pixels from here end 23 left of the centre, while arrowBox begins 21 left
  // of it, so a change of text is never taken for a change of the arrow.
  Pixel textPlace() const {
    return {screen.run.panel.windCentreX - 70, screen.run.panel.windCentreY + 10};
  }
  // One pixel wider on each side than the arrow's longest reach of 20.
  ScreenBox arrowBox() const {
    const PanelAnchors& p = screen.run.panel;
    return {p.windCentreX - 21, p.windCentreY - 21, p.windCentreX + 21, p.windCentreY + 21};
  }
};

// The speed is shown in thousandths with two digits, so 0.012 reads 12 and 0.001 reads 01; the
// direction is padded to three digits. Every case is written over the one before.
TEST_P(WindIndicator, WritesDirectionAndSpeedInSixCharacters) {
  norvane::Run& run = screen.run;
  const Pixel at = textPlace();
  for (const WindCase& c : {WindCase{360, 0, "360/00"}, WindCase{5, 0.012, "005/12"},
                            WindCase{45, 0.099, "045/99"}, WindCase{90, 0.001, "090/01"}}) {
    run.state.wind.windDirection = c.direction;
    run.state.wind.windSpeed = c.speed;
    drawWindIndicator(run);
    EXPECT_TRUE(screen.shows(at.x, at.y, c.text, 9));
  }
}

// The direction stays the same, so the arrow taken away and drawn again must end up on the same
// pixels; only the text may differ.
TEST_P(WindIndicator, ASpeedChangeRedrawsTheArrowInPlace) {
  norvane::Run& run = screen.run;
  drawWindIndicator(run);
  const Framebuffer before = screen.frame();
  run.state.wind.windSpeed = 0.05;
  drawWindIndicator(run);
  EXPECT_TRUE(changedPixels(before, screen.frame(), arrowBox()).empty());
  EXPECT_TRUE(screen.shows(textPlace().x, textPlace().y, "360/50", 9));
}

TEST_P(WindIndicator, TheArrowPointsWhereTheWindBlowsTo) {
  FlightScreen bare(GetParam());
  bare.panel();
  const PanelAnchors& p = screen.run.panel;
  // From the north: the tip straight below the centre, 20 pixels scaled by the aspect ratio.
  const auto arrow = changedPixels(bare.frame(), screen.frame(), arrowBox());
  ASSERT_FALSE(arrow.empty());
  const Pixel tip = lowest(arrow);
  EXPECT_EQ(tip.x, p.windCentreX);
  const int drop = GetParam() == Adapter::Vga ? 20 : (GetParam() == Adapter::Ega ? 16 : 15);
  EXPECT_EQ(tip.y - p.windCentreY, drop);
  for (const Pixel& px : arrow)
    EXPECT_EQ(screen.pixel(px.x, px.y), 9);
}

INSTANTIATE_TEST_SUITE_P(Adapters, WindIndicator, ::testing::ValuesIn(test_support::kAdapters),
                         adapterParamName);

// ---------------------------------------------------------------------------------------------
// First drawing

// The pixels of the moving parts: everything the first drawing added to the bare panel, apart
// from the heading card.
std::vector<Pixel> movingParts(const FlightScreen& bare, const FlightScreen& screen) {
  const norvane::Run& run = screen.run;
  const PanelAnchors& p = run.panel;
  std::vector<Pixel> parts;
  // The map box is one pixel smaller on every side to leave out its border, and the text windows
  // are removed as well, since a pass may rewrite them.
  for (const ScreenBox& box :
       {dialBox(p.adfCentreX, p.adfCentreY), dialBox(p.vorCentreX, p.vorCentreY),
        ScreenBox{p.windCentreX - 21, p.windCentreY - 21, p.windCentreX + 21, p.windCentreY + 21},
        ScreenBox{1, 1, run.g.getMaxX() - 1, run.display.mapBottomY - 1}}) {
    const auto changed = test_support::outside(changedPixels(bare.frame(), screen.frame(), box),
                                               test_support::textWindows(run));
    // Holds positions, not colours, in a fixed order of boxes, so two results can be compared
    // directly. A pixel in two overlapping boxes would be listed twice, in both results alike.
    parts.insert(parts.end(), changed.begin(), changed.end());
  }
  return parts;
}

class FirstDrawing : public ::testing::TestWithParam<Adapter> {};

TEST_P(FirstDrawing, TheFirstPassLeavesExactlyOneOfEachMovingPart) {
  FlightScreen bare(GetParam());
  bare.panel();
  FlightScreen screen(GetParam());
  screen.flight();
  const auto first = movingParts(bare, screen);
  // Without a lower limit, two empty lists would also compare equal and the test would pass with
  // nothing drawn at all.
  EXPECT_GT(first.size(), 300U);
  runPassAfterCommand(screen.run);
  // An update that did not know what the first drawing had put on screen would either wipe out a
  // part in XOR or add a second one; both change the list.
  EXPECT_EQ(movingParts(bare, screen), first);
  EXPECT_EQ(screen.run.state.vor.cdiShown, 1620);
  EXPECT_EQ(screen.run.state.mapAircraft.mapAircraftX, 50);
}

TEST_P(FirstDrawing, ANeedleAwayFromZeroIsRedrawnInPlaceByTheFirstPass) {
  FlightScreen bare(GetParam());
  bare.panel();
  FlightScreen screen(GetParam());
  // The state is set before flight(), so the first drawing already has the needle at 270 - 250 =
  // 20. The pass must take that needle away and draw it again, not assume that it starts at 0.
  screen.run.state.aircraft.heading = 250;  // the station 20 degrees left of the tail
  screen.run.state.di.diCardHeading = 250;
  screen.flight();
  const auto first = movingParts(bare, screen);
  runPassAfterCommand(screen.run);
  EXPECT_EQ(screen.run.state.adf.adfDrawnBearing, 20);
  EXPECT_EQ(movingParts(bare, screen), first);
}

TEST_P(FirstDrawing, TheInteractiveEditionDrawsNoWindArrow) {
  FlightScreen bare(GetParam(), simEdition());
  bare.panel();
  FlightScreen screen(GetParam(), simEdition());
  screen.flight();
  runPassAfterCommand(screen.run);
  FlightScreen demo(GetParam());
  // The anchors come from a screen of the default edition, which does have the wind indicator. The
  // reference stays valid because demo lives to the end of the test.
  const PanelAnchors& p = demo.panel().run.panel;
  const int my = screen.run.g.getMaxY();
  // Covers the text from 70 left of the centre as well as the arrow box, down to the bottom row of
  // the screen.
  const ScreenBox windArea{p.windCentreX - 70, p.windCentreY - 21, p.windCentreX + 21, my};
  EXPECT_TRUE(changedPixels(bare.frame(), screen.frame(), windArea).empty());
}

INSTANTIATE_TEST_SUITE_P(Adapters, FirstDrawing, ::testing::ValuesIn(test_support::kAdapters),
                         adapterParamName);

}  // namespace
}  // namespace norvane
