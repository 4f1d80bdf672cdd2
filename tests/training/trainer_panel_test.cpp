// The trainer's panel as the pilot reads it off the screen.
#include "training/trainer_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/flight_screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"
#include "training/trainer_layout.h"

namespace norvane::training {
namespace {

constexpr int kNeedle = 14;

class TrainerPanel : public ::testing::Test {
 protected:
  TrainerPanel() : screen(Adapter::Vga, trainerEdition()) { drawTrainerPanel(screen.run, memory); }

  void show(const PanelReadings& r, AdfCard card = AdfCard::Fixed) {
    updateTrainerPanel(screen.run, memory, r, card);
  }
  std::string text(int x, int y, int cells) const {
    return test_support::readScreenText(screen.run.g.frame(), x, y, cells);
  }
  int pixel(int x, int y) const { return screen.run.g.frame().at(x, y); }
  const PanelAnchors& p() const { return screen.run.panel; }

  test_support::HeadlessRun screen;
  PanelMemory memory;
};

TEST_F(TrainerPanel, TheVorNeedleMovesInProportionAndTheFlagSaysToFromOrOff) {
  PanelReadings r;
  r.vorFlag = VorFlag::To;
  r.obs = 90;
  const int fullScale = vorFullScalePixels(screen.run);
  r.vorNeedle = fullScale / 2;
  show(r);
  const int x = p().vorCentreX;
  const int y = p().vorCentreY;
  EXPECT_EQ(text(x + 30, y - 30, 4), " TO");
  EXPECT_EQ(text(x + 30, y + 20, 3), "090");
  EXPECT_EQ(pixel(x + fullScale / 2, y - 40), kNeedle) << "half scale, half way to the last dot";
  EXPECT_NE(pixel(x, y - 40), kNeedle);

  r.vorNeedle = -fullScale;
  r.vorFlag = VorFlag::From;
  show(r);
  EXPECT_EQ(text(x + 30, y - 30, 4), "FROM");
  EXPECT_EQ(pixel(x - fullScale, y - 20), kNeedle) << "pegged at the last dot, still visible";
  EXPECT_NE(pixel(x + fullScale / 2, y - 40), kNeedle) << "the old needle is gone";

  r.vorFlag = VorFlag::Off;
  show(r);
  EXPECT_EQ(text(x + 34, y - 30, 3), "OFF");
  EXPECT_NE(pixel(x - fullScale, y - 20), kNeedle) << "no needle without a VOR";
}

TEST_F(TrainerPanel, DmeDashesStopwatchAndWindReadAsThePilotExpects) {
  PanelReadings r;
  r.dmeTenths = -1;
  r.stopwatchSeconds = 65;
  r.windFrom = 270;
  r.windKnots = 15;
  show(r);
  EXPECT_EQ(text(p().diCentreX - 16, p().diCentreY + 40, 4), "--.-");
  EXPECT_EQ(text(p().adfCentreX - 96, 260, 10), "TIME 01:05");
  EXPECT_EQ(text(p().vorCentreX - 96, 269, 14), "WIND 270/15 KT");

  r.dmeTenths = 123;
  r.windHidden = true;
  show(r);
  EXPECT_EQ(text(p().diCentreX - 16, p().diCentreY + 40, 4), "12.3");
  EXPECT_EQ(text(p().vorCentreX - 96, 269, 14), "WIND HIDDEN");
}

TEST_F(TrainerPanel, TheAdfNeedlePointsAtTheRelativeBearing) {
  PanelReadings r;
  r.adfNeedle = 90;
  show(r);
  EXPECT_EQ(pixel(p().adfCentreX + 60, p().adfCentreY), kNeedle) << "parked at the right wing tip";
  r.adfNeedle = 0;
  show(r);
  EXPECT_EQ(pixel(p().adfCentreX, p().adfCentreY - 60), kNeedle);
  EXPECT_NE(pixel(p().adfCentreX + 60, p().adfCentreY), kNeedle);
}

TEST_F(TrainerPanel, WithoutAnNdbTheAdfSaysSoAndShowsNoNeedle) {
  PanelReadings r;
  r.adfNeedle = 90;
  r.ndbReceived = false;
  show(r);
  EXPECT_NE(pixel(p().adfCentreX + 60, p().adfCentreY), kNeedle) << "no needle at the wing tip";
  const int flagY = p().adfCentreY - 30;
  EXPECT_EQ(text(p().adfCentreX - 24, flagY, 6), "NO NDB");
  TrainerState state;
  const grading::Station vor{"KARNO", {0, 0}, grading::StationKind::VorDme};
  EXPECT_FALSE(readPanel(screen.run, state, vor, std::nullopt, false).ndbReceived);
}

TEST_F(TrainerPanel, AStationWithoutVorOrDmeReadsOffAndDashesAndTheNdbIsFound) {
  TrainerState state;
  state.aircraft.position = {0, -3};  // south of the station, heading north
  state.aircraft.heading = 360;
  const grading::Station ndb{"LUVEN", {0, 0}, grading::StationKind::Ndb};
  const PanelReadings r = readPanel(screen.run, state, ndb, std::nullopt, false);
  EXPECT_EQ(r.vorFlag, VorFlag::Off);
  EXPECT_EQ(r.dmeTenths, -1);
  EXPECT_EQ(r.adfNeedle, 0) << "dead ahead";
  EXPECT_EQ(r.station, "LUVEN NDB");
}

// An ILS on the VOR dial and the altimeter in the ADF's place: the OBS moves nothing, LOC has
// no TO or FROM, the glideslope needle stands above the centre when the path lies above, and
// the altimeter reads the altitude and vertical speed as numbers.
TEST_F(TrainerPanel, AnIlsShowsLocalizerGlideslopeAndTheAltimeter) {
  const grading::Ils ils{{0, 0}, 360, 6000, 3.0, 0};
  const grading::Station station{"JOLBE", {0, 0}, grading::StationKind::Ils};
  TrainerState state;
  state.altitudeFlown = true;
  // 6 nm out, a quarter of full scale right of the course and below the path.
  state.aircraft.position = grading::moved(grading::localizerAntenna(ils), 180 - 0.625, 7);
  state.aircraft.altitude = 1500;
  state.aircraft.verticalSpeed = -500;
  const PanelReadings r = readPanel(screen.run, state, station, ils, false);
  const int fullScale = vorFullScalePixels(screen.run);
  EXPECT_TRUE(r.localizer);
  EXPECT_EQ(r.vorFlag, VorFlag::To) << "received";
  EXPECT_EQ(r.vorNeedle, -fullScale / 4) << "the course lies to the left";
  EXPECT_TRUE(r.glideslopeReceived);
  EXPECT_GT(r.glideslopeNeedle, 0) << "below the path: fly up";
  for (const double obs : {1.0, 90.0, 270.0}) {
    TrainerState turned = state;
    turned.obs = obs;
    const PanelReadings t = readPanel(screen.run, turned, station, ils, false);
    EXPECT_EQ(t.vorNeedle, r.vorNeedle) << "the OBS moves nothing: " << obs;
    EXPECT_EQ(t.vorFlag, r.vorFlag);
  }
  EXPECT_TRUE(r.altimeter);
  EXPECT_EQ(r.altitude, 1500);
  EXPECT_EQ(r.verticalSpeed, -500);

  show(r);
  const int x = p().vorCentreX;
  const int y = p().vorCentreY;
  EXPECT_EQ(text(x + 30, y - 30, 3), "LOC");
  EXPECT_EQ(pixel(x + fullScale / 2, y - r.glideslopeNeedle), kNeedle)
      << "the glideslope needle across the dial";
  EXPECT_EQ(text(p().adfCentreX - 24, p().adfCentreY - 30, 1), "1") << "the thousands";

  TrainerState outside = state;
  outside.aircraft.position = {0, -30};
  const PanelReadings far = readPanel(screen.run, outside, station, ils, false);
  EXPECT_EQ(far.vorFlag, VorFlag::Off);
  EXPECT_FALSE(far.glideslopeReceived);
  show(far);
  EXPECT_EQ(text(x + 34, y - 30, 3), "OFF");
  EXPECT_EQ(text(x - 61, y - 30, 2), "GS");
}

// An altitude exercise flies on the VOR's own dial with the altimeter in the ADF's place, from
// the altitude the code's seed starts it at.
TEST_F(TrainerPanel, AnAltitudeExerciseShowsTheAltimeterInTheAdfsPlace) {
  for (const char* code :
       {"ALT-LEVEL-A3000-S5", "ALT-DESCENT-V500-A2000-S7", "ALT-FIX-R090-D10-A3000-S9"}) {
    SCOPED_TRACE(code);
    const grading::Exercise exercise = *grading::parseExerciseCode(code).exercise;
    const TrainerState state = startState(exercise);
    const PanelReadings r =
        readPanel(screen.run, state, exercise.stations.front(), std::nullopt, false);
    EXPECT_TRUE(r.altimeter);
    EXPECT_FALSE(r.localizer);
    ASSERT_TRUE(exercise.startAltitude);
    EXPECT_EQ(r.altitude, static_cast<int>(*exercise.startAltitude));
    show(r);
    EXPECT_EQ(text(p().adfCentreX - 24, p().adfCentreY - 30, 1), std::to_string(r.altitude / 1000))
        << "the thousands";
  }
}

// The heading indicator takes off and draws again only its card and DME figures as the aircraft
// turns and the distance runs: after every step the screen is the one the whole panel drawn
// afresh shows, on every adapter, with the heading readout and without.
class TrainerPanelRedrawn : public ::testing::TestWithParam<Adapter> {};

TEST_P(TrainerPanelRedrawn, ATurningCardLeavesTheScreenAsAWholeDrawingWould) {
  test_support::HeadlessRun turning(GetParam(), trainerEdition());
  test_support::HeadlessRun afresh(GetParam(), trainerEdition());
  PanelMemory turningMemory;
  drawTrainerPanel(turning.run, turningMemory);
  PanelReadings r;
  r.adfNeedle = 40;
  r.dmeTenths = 95;
  for (const bool readout : {false, true}) {
    r.headingReadout = readout;
    // Single degrees both ways across north, then leaps; the DME counts down through 10 nm to
    // a single figure and loses the station.
    for (const int heading : {358, 359, 0, 1, 2, 1, 0, 359, 90, 91, 183, 270, 271, 300, 45}) {
      SCOPED_TRACE("heading " + std::to_string(heading) + (readout ? " with readout" : ""));
      r.heading = heading;
      r.dmeTenths = r.dmeTenths == 5 ? -1 : r.dmeTenths == -1 ? 123 : r.dmeTenths - 5;
      updateTrainerPanel(turning.run, turningMemory, r, AdfCard::Fixed);
      PanelMemory afreshMemory;
      drawTrainerPanel(afresh.run, afreshMemory);
      updateTrainerPanel(afresh.run, afreshMemory, r, AdfCard::Fixed);
      ASSERT_EQ(turning.run.g.frame().pixels, afresh.run.g.frame().pixels);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, TrainerPanelRedrawn,
                         ::testing::ValuesIn(test_support::kAdapters));

// A locator approach flies the ADF with the altimeter: the ADF takes the VOR's place, its label
// and needle there, the altimeter stays on the right; a localizer alone flags its glideslope.
TEST_F(TrainerPanel, AnNdbApproachShowsTheAdfBesideTheAltimeterAndALocalizerFlagsGs) {
  const grading::Station ndb{"HALTA", {0, 0}, grading::StationKind::Ndb};
  TrainerState state;
  state.altitudeFlown = true;
  // The NDB off the right wing tip: the needle across the dial, clear of its label.
  state.aircraft.position = {-5, 0};
  state.aircraft.heading = 0;
  state.aircraft.altitude = 2000;
  PanelReadings r = readPanel(screen.run, state, ndb, std::nullopt, false);
  r.adfInVorPlace = true;
  show(r);
  const TrainerPanelLayout layout = trainerPanelLayout(Adapter::Vga);
  EXPECT_EQ(text(p().vorCentreX + layout.dialLabelLeft,
                 p().vorCentreY + layout.lowerTextTop + layout.lowerTextStep, 3),
            "ADF");
  EXPECT_EQ(text(p().adfCentreX - 24, p().adfCentreY - 30, 1), "2") << "the thousands";
  EXPECT_NE(text(p().vorCentreX + 30, p().vorCentreY + 20, 3), "360") << "no OBS shown";

  const grading::Ils localizer{{0, 0}, 360, 6000, 3.0, 0, false};
  const grading::Station loc{"ELSKE", {0, 0}, grading::StationKind::Localizer};
  state.aircraft.position = grading::moved(grading::localizerAntenna(localizer), 180, 6);
  state.aircraft.altitude = 1500;
  const PanelReadings onLocalizer = readPanel(screen.run, state, loc, localizer, false);
  EXPECT_TRUE(onLocalizer.localizer);
  EXPECT_EQ(onLocalizer.vorFlag, VorFlag::To);
  EXPECT_FALSE(onLocalizer.glideslopeReceived) << "a localizer alone sends no glideslope";
  EXPECT_EQ(onLocalizer.station, "ELSKE LOC/DME");
}

}  // namespace
}  // namespace norvane::training
