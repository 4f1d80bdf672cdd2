#include <gtest/gtest.h>

#include <sstream>

#include "programs/program.h"
#include "sim/state.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

// nrvsim flown through the whole program from scripted keys and a scripted joystick.
struct SimFlight {
  explicit SimFlight(Settings settings) {
    settings.video = Video::Headless;
    machine =
        std::make_unique<Machine>(settings, makeHeadlessBackend(), makeDiskFiles(), text, false);
    run = std::make_unique<norvane::Run>(*machine, simEdition());
    exitCode = runProgram(*run);
  }
  std::ostringstream text;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<norvane::Run> run;
  int exitCode = -1;
};

bool regionIsBlack(const Framebuffer& frame, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (frame.at(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(InteractiveRun, KeypadFlightHasNoStatusRowNoWindAndOneStation) {
  Settings settings;
  // ENTER, then thrust 0.05 with the keypad, a short right turn, straight again; ESC at 10 s.
  settings.keys = {{100, {key::kEnter}}, {1000, {'8'}}, {1000, {'8'}},       {1000, {'8'}},
                   {1000, {'8'}},        {1000, {'8'}}, {2000, {'6'}},       {2500, {'5'}},
                   {3000, {'<'}},        {3000, {'.'}}, {10000, {key::kEsc}}};
  SimFlight flight(settings);
  EXPECT_EQ(flight.exitCode, 0);
  const SimulationState& s = flight.run->state;
  EXPECT_DOUBLE_EQ(s.aircraft.thrust, 0.05);
  EXPECT_NEAR(s.aircraft.heading, 270.1 * 1 + 0.1 * 49, 1e-9);  // 0.1 a pass for 50 passes
  EXPECT_GT(s.aircraft.aircraftX, 50 + 0.05 * 400);
  EXPECT_EQ(s.wind.windSpeed, 0);
  EXPECT_EQ(s.wind.windDirection, 360);

  const Framebuffer& frame = flight.run->g.frame();
  const int statusRowY = flight.run->display.statusRowY;
  // The status row, down to where the dial rims begin.
  EXPECT_TRUE(regionIsBlack(frame, 0, statusRowY, frame.width - 1, statusRowY + 8));
  // The wind text and arrow, between the heading indicator's and the VOR's rims.
  EXPECT_TRUE(regionIsBlack(frame, 165, 469, 215, 479)) << "no wind text";
  EXPECT_TRUE(regionIsBlack(frame, 225, 449, 245, 469)) << "no wind arrow";
  EXPECT_TRUE(regionIsBlack(frame, 107 + 400 - 4, 159 - 100 - 4, 107 + 400 + 4, 159 - 100 + 4))
      << "no second station";
  EXPECT_EQ(frame.at(107 + 3, 159), kWhite) << "the one station, in white";
  EXPECT_EQ(test_support::readScreenText(frame, 0, flight.run->display.titleLineY, 60),
            "Norvane v1.3e - Norhaven Soft 1991 [VGA 640x480] ESC-quit");
}

TEST(InteractiveRun, NoDriftWithThrustZero) {
  Settings settings;
  settings.keys = {{100, {key::kEnter}}, {500, {'>'}}, {600, {'.'}}, {5000, {key::kEsc}}};
  SimFlight flight(settings);
  EXPECT_DOUBLE_EQ(flight.run->state.aircraft.aircraftX, 50);
  EXPECT_DOUBLE_EQ(flight.run->state.aircraft.aircraftY, 0);
}

TEST(InteractiveRun, TheJoystickSteersAfterJ) {
  Settings settings;
  // Centred while J calibrates; then right and forward of centre.
  settings.keys = {{100, {key::kEnter}}, {1000, {'J'}}, {4000, {key::kEsc}}};
  settings.joystick = {{0, 200, 200, 200, 200, 240}, {2000, 240, 150, 200, 200, 240}};
  SimFlight flight(settings);
  const SimulationState& s = flight.run->state;
  EXPECT_FALSE(s.controls.keyboardControl);
  EXPECT_TRUE(s.controls.joystickControl);
  EXPECT_DOUBLE_EQ(s.aircraft.turnRate, 0.7);
  EXPECT_EQ(s.aircraft.thrust, 2) << "0.1 more thrust every pass, held at the limit";
}

}  // namespace
}  // namespace norvane
