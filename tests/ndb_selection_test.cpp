/*
 * Checks what picking the next NDB does to the radio state and to the picture, once for each
 * adapter in kAdapters. The fixture puts a fresh screen into flight before each test; the test
 * then calls selectNextNdb on that screen's run and reads back state, single pixels or whole
 * frames. Comparing frames catches old drawing left behind as well as new drawing in the wrong
 * place.
 */
#include <gtest/gtest.h>

#include "commands/ndb_selection.h"
#include "instruments/vor_indicator.h"
#include "sim/state.h"
#include "tests/support/flight_screen_fixture.h"

namespace norvane {
namespace {

using test_support::changedPixels;
using test_support::FlightScreen;
using test_support::Pixel;
using test_support::ScreenBox;

class NdbSelection : public ::testing::TestWithParam<Adapter> {
 protected:
  FlightScreen screen{GetParam()};
  void SetUp() override { screen.flight(); }

  int ringColour(int ndb) const {
    const ScreenPoint s = stationOnMap(screen.run, ndb);
    // One pixel on the ring's right edge, three from the station's centre, stands for the colour
    // of the whole ring.
    return screen.pixel(s.x + 3, s.y);
  }
  Pixel label() const {
    const PanelAnchors& p = screen.run.panel;
    return {p.adfCentreX - 150, p.adfCentreY + (GetParam() == Adapter::Vga ? 90 : 60)};
  }
  // The label and blanks to the box's right edge: 12 cells and 5 columns.
  ::testing::AssertionResult labelShows(const std::string& text) const {
    const Pixel at = label();
    std::string cells = text;
    // Padding makes remains of a longer label fail: "NDB: 1" gains six blanks, while "NDB:
    // Mystery" fills the 12 cells exactly.
    cells.resize(12, ' ');
    auto shown = screen.shows(at.x, at.y, cells, kYellow);
    if (!shown) return shown;
    for (int y = at.y; y <= at.y + 10; ++y) {
      for (int x = at.x + 96; x <= at.x + 100; ++x) {
        if (screen.pixel(x, y) != 0) return ::testing::AssertionFailure() << "remains at " << x;
      }
    }
    return ::testing::AssertionSuccess();
  }
  static void switchOmni(norvane::Run& run) {
    run.state.switches.omniOn = !run.state.switches.omniOn;
    run.state.switches.omniLineSynced = false;
    syncOmniLine(run);
  }
};

TEST_P(NdbSelection, CyclesThroughTheThreeNdbsAndMovesTheMysteryNdbEachTime) {
  const RadioState& radio = screen.run.state.radio;
  selectNextNdb(screen.run);
  EXPECT_EQ(radio.selectedNdb, 2);
  EXPECT_TRUE(labelShows("NDB: 2"));
  EXPECT_EQ(ringColour(1), kLightGrey);
  EXPECT_EQ(ringColour(2), kWhite);

  selectNextNdb(screen.run);
  EXPECT_EQ(radio.selectedNdb, 3);
  EXPECT_TRUE(labelShows("NDB: Mystery"));
  EXPECT_EQ(ringColour(1), kLightGrey);
  EXPECT_EQ(ringColour(2), kLightGrey);
  EXPECT_EQ(radio.ndbX[3], -71);
  EXPECT_EQ(radio.ndbY[3], 276);

  selectNextNdb(screen.run);
  EXPECT_EQ(radio.selectedNdb, 1);
  EXPECT_TRUE(labelShows("NDB: 1"));
  EXPECT_EQ(ringColour(1), kWhite);
  EXPECT_EQ(ringColour(2), kLightGrey);
  EXPECT_EQ(radio.ndbX[3], -71) << "kept while another NDB is selected";

  // The first call passes through NDB 2 and the second returns to 3, which must now have a new
  // position.
  selectNextNdb(screen.run);
  selectNextNdb(screen.run);
  EXPECT_EQ(radio.ndbX[3], 1386);
  EXPECT_EQ(radio.ndbY[3], -183);
}

// Moving a line already shown must give the same frame as selecting first and showing the line
// afterwards. Remains of the old line would make the two differ.
TEST_P(NdbSelection, TheOmniLineMovesToTheNewStation) {
  switchOmni(screen.run);
  selectNextNdb(screen.run);

  FlightScreen direct(GetParam());
  direct.flight();
  selectNextNdb(direct.run);
  switchOmni(direct.run);
  EXPECT_TRUE(test_support::sameOutside(direct.frame(), screen.frame(), {}));
}

TEST_P(NdbSelection, WithTheOmniDisplayOffOnlyTheRingsChangeOnTheMap) {
  const Framebuffer before = screen.frame();
  selectNextNdb(screen.run);
  const norvane::Run& run = screen.run;
  const auto changed =
      changedPixels(before, screen.frame(), {0, 0, run.g.getMaxX(), run.display.mapBottomY});
  // Without this, a selection that drew nothing would pass the last check, as an empty list has
  // nothing outside the rings.
  EXPECT_FALSE(changed.empty());
  std::vector<ScreenBox> rings;
  for (int ndb : {1, 2}) {
    const ScreenPoint s = stationOnMap(run, ndb);
    rings.push_back({s.x - 3, s.y - 3, s.x + 3, s.y + 3});
  }
  EXPECT_TRUE(test_support::outside(changed, rings).empty());
}

INSTANTIATE_TEST_SUITE_P(Adapters, NdbSelection, ::testing::ValuesIn(test_support::kAdapters),
                         [](const auto& info) { return test_support::adapterName(info.param); });

}  // namespace
}  // namespace norvane
