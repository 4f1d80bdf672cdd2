/*
 * Checks the aircraft's outline on the map of the flight screen: when it is redrawn, when the
 * heading card follows, and when a recorder sample is taken. Tests set a position and heading in
 * the run's state, take one map step and compare frames pixel by pixel. The outline is found by
 * flipping it off and on again, so a flip must undo the one before. Expected outlines are shifted
 * copies or come from a second screen built at the expected place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "instruments/map_aircraft.h"
#include "recording/flight_recorder.h"
#include "recording/map_aircraft_step.h"
#include "tests/support/flight_screen_fixture.h"

namespace norvane {
namespace {

using test_support::changedPixels;
using test_support::FlightScreen;
using test_support::Pixel;
using test_support::ScreenBox;

// The flight screen after its first pass, with the aircraft at (x, y) and heading `heading`.
struct MapScreen {
  explicit MapScreen(double x = 50, double heading = 270, const Edition& edition = demoEdition())
      : screen(Adapter::Vga, edition) {
    AircraftState& aircraft = screen.run.state.aircraft;
    aircraft.aircraftX = x;
    aircraft.heading = heading;
    // The card starts at the aircraft's own heading, so the first map step finds no turn to
    // follow.
    screen.run.state.di.diCardHeading = heading;
    screen.flight();
    stepMapAircraft(screen.run);
  }

  ScreenBox map() const { return {0, 0, screen.run.g.getMaxX(), screen.run.display.mapBottomY}; }

  // The outline on the map: the pixels that taking it off changes.
  std::vector<Pixel> outline() {
    // The first flip takes the outline off and the second puts it back, so the screen ends as it
    // began.
    const Framebuffer with = screen.frame();
    flipMapAircraft(screen.run);
    const auto pixels = changedPixels(with, screen.frame(), map());
    flipMapAircraft(screen.run);
    return pixels;
  }

  void fly(double x, double y, double heading) {
    AircraftState& aircraft = screen.run.state.aircraft;
    aircraft.aircraftX = x;
    aircraft.aircraftY = y;
    aircraft.heading = heading;
    stepMapAircraft(screen.run);
  }

  // The flip has to go with the switch: it removes the outline when switching off and draws it
  // when switching on.
  void switchAircraft() {
    screen.run.state.switches.aircraftOn = !screen.run.state.switches.aircraftOn;
    flipMapAircraft(screen.run);
  }

  bool sampled() const { return screen.run.state.recorder.flightCursor != nullptr; }
  ScreenBox diDial() const {
    const PanelAnchors& p = screen.run.panel;
    return {p.diCentreX - 96, p.diCentreY - 96, p.diCentreX + 96, p.diCentreY + 96};
  }

  FlightScreen screen;
};

std::vector<Pixel> shifted(std::vector<Pixel> pixels, int dx) {
  for (Pixel& p : pixels)
    p.x += dx;
  return pixels;
}

TEST(MapAircraft, StandingStillOrMovingWithinAPixelDrawsAndRecordsNothing) {
  MapScreen m(49.6);
  m.screen.run.state.recorder.recording = true;
  const Framebuffer before = m.screen.frame();
  // Each x rounds to 50, y to 0 and the heading to 270, the values already drawn.
  for (double x : {49.6, 50.0, 50.4, 49.5})
    m.fly(x, 0.3, 270.4);
  EXPECT_TRUE(test_support::sameOutside(before, m.screen.frame(), {}));
  EXPECT_FALSE(m.sampled());
  EXPECT_EQ(m.screen.run.state.di.diCardHeading, 270);
}

TEST(MapAircraft, APixelOfMovementMovesTheOutlineAndLeavesTheCard) {
  MapScreen m(50.4);
  m.screen.run.state.recorder.recording = true;
  const auto before = m.outline();
  const Framebuffer screenBefore = m.screen.frame();
  // 50.4 is drawn at 50 and 50.6 at 51, so a move of 0.2 shifts the outline by one pixel.
  m.fly(50.6, 0, 270);
  EXPECT_EQ(m.outline(), shifted(before, 1));
  EXPECT_TRUE(changedPixels(screenBefore, m.screen.frame(), m.diDial()).empty());
  EXPECT_TRUE(m.sampled());
  EXPECT_EQ(m.screen.run.state.mapAircraft.mapAircraftX, 51);
}

TEST(MapAircraft, ATurnOnTheSpotTurnsTheOutlineAndTheCard) {
  MapScreen m;
  m.screen.run.state.recorder.recording = true;
  const Framebuffer before = m.screen.frame();
  m.fly(50, 0, 271);
  MapScreen turned(50, 271);
  EXPECT_EQ(m.outline(), turned.outline());
  EXPECT_EQ(m.screen.run.state.di.diCardHeading, 271);
  EXPECT_FALSE(changedPixels(before, m.screen.frame(), m.diDial()).empty());
  EXPECT_TRUE(m.sampled());
}

TEST(MapAircraft, NoSampleIsTakenDuringAReplay) {
  MapScreen m;
  m.screen.run.state.recorder.recording = true;
  m.screen.run.state.recorder.viewing = true;
  m.fly(80, 0, 280);
  EXPECT_FALSE(m.sampled());
  // Viewing stops the sample, not the drawing.
  EXPECT_EQ(m.outline(), MapScreen(80, 280).outline());
}

TEST(MapAircraft, SwitchedOffItKeepsItsPlaceAndComesBackThere) {
  MapScreen m;
  const auto atStart = m.outline();
  m.switchAircraft();
  FlightScreen bare;
  bare.panel();
  EXPECT_TRUE(changedPixels(bare.frame(), m.screen.frame(), m.map()).empty());
  // Flying while switched off draws nothing and leaves the stored place at 50, where the outline
  // comes back. The next step then moves it by 80 - 50 = 30 pixels.
  m.fly(80, 0, 270);
  EXPECT_TRUE(changedPixels(bare.frame(), m.screen.frame(), m.map()).empty());
  m.switchAircraft();
  EXPECT_EQ(m.outline(), atStart);
  m.fly(80, 0, 270);
  EXPECT_EQ(m.outline(), shifted(atStart, 30));
}

TEST(MapAircraft, TurnedWhileSwitchedOffItComesBackWithTheOldHeading) {
  MapScreen m;
  const auto atStart = m.outline();
  m.switchAircraft();
  m.fly(50, 0, 300);
  EXPECT_EQ(m.screen.run.state.di.diCardHeading, 300);
  m.switchAircraft();
  EXPECT_EQ(m.outline(), atStart);
  // The card already stands at 300 and x still rounds to 50, so this step sees no change and the
  // 270 outline stays. The step to 50.6 rounds to 51 and redraws it at 300.
  m.fly(50, 0, 300);
  EXPECT_EQ(m.outline(), atStart) << "nothing moved or turned since the card followed";
  m.fly(50.6, 0, 300);
  EXPECT_EQ(m.outline(), MapScreen(51, 300).outline());
}

TEST(MapAircraft, ClippingAtTheFrameLeavesNoRemains) {
  MapScreen m;
  const Framebuffer start = m.screen.frame();
  const norvane::Run& run = m.screen.run;
  const int right = run.g.getMaxX() - run.panel.mapCentreX;
  const int bottom = run.display.mapBottomY - run.panel.mapCentreY;
  const ScreenBox belowMap{0, run.display.mapBottomY + 1, run.g.getMaxX(), run.g.getMaxY()};
  const struct {
    double x, y, heading;
  } path[] = {{right - 10.0, 0, 270},   {right + 3.0, 20, 250},
              {right + 60.0, 20, 250},  {100, bottom - 5.0, 10},
              {100, bottom + 20.0, 10}, {-120, -170, 135},
              {-107, -159, 135},        {50, 0, 270}};
  // The path goes past the right edge and the bottom, then to negative x and y, and ends at the
  // start, where the whole frame must match again.
  for (const auto& p : path) {
    m.fly(p.x, p.y, p.heading);
    // Below the map only the heading card may change.
    const auto below = changedPixels(start, m.screen.frame(), belowMap);
    EXPECT_TRUE(test_support::outside(below, {m.diDial()}).empty())
        << "drawn outside the map at (" << p.x << ", " << p.y << ")";
  }
  EXPECT_TRUE(test_support::sameOutside(start, m.screen.frame(), {}));
}

TEST(MapAircraft, TheInteractiveEditionHasNoSwitchAndNoRecorder) {
  MapScreen m(50, 270, simEdition());
  m.screen.run.state.switches.aircraftOn = false;
  m.screen.run.state.recorder.recording = true;
  const auto atStart = m.outline();
  m.fly(80, 0, 270);
  EXPECT_EQ(m.outline(), shifted(atStart, 30));
  EXPECT_FALSE(m.sampled());
}

}  // namespace
}  // namespace norvane
