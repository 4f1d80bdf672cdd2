/*
 * Types scripted key codes into a headless VGA run and checks the simulation state that
 * handleControls leaves behind. A table row holds the keys, a pass count, a function that prepares
 * the state and a function that checks it, and one parameterised test plays the rows, building a
 * new run for each. One key code is taken per pass, so the pass count decides how much of the
 * typed input takes effect. A separate test at the end mixes a key with joystick input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/controls.h"
#include "sim/start_values.h"
#include "sim/state.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;

// Keys typed into the interactive edition, one command step per pass.
struct KeyCase {
  // Becomes part of the GoogleTest test name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  KeyCodes typed;
  // May be smaller than the number of key codes, leaving the rest unread, or larger, to show that
  // nothing changes afterwards.
  int passes;
  std::function<void(SimulationState&)> before;
  std::function<void(const SimulationState&)> after;
};

class InteractiveKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(InteractiveKeys, CommandSteps) {
  const KeyCase& c = GetParam();
  Settings settings;
  settings.keys = {{0, c.typed}};
  HeadlessRun h(Adapter::Vga, simEdition(), settings);
  setStartValues(h.run);
  // Runs after setStartValues, which would otherwise overwrite what the row prepares.
  c.before(h.run.state);
  for (int pass = 0; pass < c.passes; ++pass)
    handleControls(h.run);
  c.after(h.run.state);
}

void asStarted(SimulationState&) {}
void steeringByStick(SimulationState& s) {
  s.controls.keyboardControl = false;
  s.controls.joystickControl = true;
  // The start value is 0, so a thrust of 1 lets the K row tell a reset from a thrust that was
  // simply left alone.
  s.aircraft.thrust = 1;
}

// Everything the demonstration edition has beyond the flight does nothing here.
void unchanged(const SimulationState& s) {
  // The row using this check types 15 characters and the pair 0, 60, so its 17 passes reach the
  // last code.
  EXPECT_EQ(s.radio.selectedNdb, 1);
  EXPECT_EQ(s.wind.windDirection, 360);
  EXPECT_EQ(s.wind.windSpeed, 0);
  EXPECT_FALSE(s.recorder.recording);
  EXPECT_FALSE(s.switches.trackOn);
  EXPECT_TRUE(s.switches.aircraftOn);
  EXPECT_FALSE(s.switches.omniOn);
  EXPECT_EQ(s.aircraft.thrust, 0);
  EXPECT_EQ(s.aircraft.heading, 270);
}

const KeyCase kKeyCases[] = {
    {"LowerCaseKActsAsK",
     {'k'},
     1,
     steeringByStick,
     [](const SimulationState& s) {
       EXPECT_TRUE(s.controls.keyboardControl);
       EXPECT_EQ(s.aircraft.thrust, 0);
     }},
    {"LowerCaseJActsAsJ",
     {'j'},
     1,
     asStarted,
     [](const SimulationState& s) {
       EXPECT_FALSE(s.controls.keyboardControl);
       EXPECT_TRUE(s.controls.joystickControl);
     }},
    {"LowerCaseYActsAsY",
     {'y'},
     1,
     asStarted,
     [](const SimulationState& s) {
       EXPECT_FALSE(s.controls.keyboardControl);
       EXPECT_FALSE(s.controls.joystickControl);
     }},
    {"CursorLeftActsAsKInTwoPasses",
     {0, 75},
     2,
     steeringByStick,
     [](const SimulationState& s) { EXPECT_TRUE(s.controls.keyboardControl); }},
    {"ThePrefixAloneDoesNothing",
     {0, 75},
     1,
     [](SimulationState& s) {
       // The single pass takes the 0 and leaves 75 waiting, which is also the character code of K.
       s.controls.keyboardControl = false;
       s.aircraft.thrust = 1;
     },
     [](const SimulationState& s) { EXPECT_FALSE(s.controls.keyboardControl); }},
    {"F3ActsAsEquals",
     {0, 61},
     2,
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.radio.obs, 92); }},
    {"F9ActsAsCalibrate",
     {0, 67},
     2,
     [](SimulationState& s) { s.aircraft.thrust = 1; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 0); }},
    {"KeysActOnePerPassInOrder",
     {'8', '8', '6', '5', '4'},
     5,
     asStarted,
     [](const SimulationState& s) {
       // Two 8s give 2 * 0.01. The 5 must act between 6 and 4: without it the turn rate would be
       // 0.1 - 0.1 = 0, not -0.1.
       EXPECT_DOUBLE_EQ(s.aircraft.thrust, 0.02);
       EXPECT_DOUBLE_EQ(s.aircraft.turnRate, -0.1);
     }},
    {"OnlyOneKeyAPass",
     {'8', '8', '8'},
     2,
     asStarted,
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.thrust, 0.02); }},
    {"TurnRateDoesNotDecay",
     {'6', '6'},
     50,
     asStarted,
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.turnRate, 0.2); }},
    {"SpaceCutsThrust",
     {'8', ' '},
     2,
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 0); }},
    {"EscQuits",
     {27},
     1,
     asStarted,
     [](const SimulationState& s) { EXPECT_TRUE(s.switches.quitRequested); }},
    {"DemonstrationCommandsDoNothing",
     {'R', 'V', 'E', 'T', 'A', 'O', 'M', 'S', 'L', 'N', '<', '>', ',', '.', 'n', 0, 60},
     17,
     asStarted,
     unchanged},
};

INSTANTIATE_TEST_SUITE_P(Cases, InteractiveKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InteractiveKeys, AKeyPassDoesNoStickSteering) {
  Settings settings;
  settings.keys = {{0, {'8'}}};
  settings.joystick = {{0, 240, 200, 200, 200, 240}};
  HeadlessRun h(Adapter::Vga, simEdition(), settings);
  setStartValues(h.run);
  ControlState& controls = h.run.state.controls;
  controls.keyboardControl = false;
  controls.joystickControl = true;
  // No J is typed to calibrate, so the centre is set by hand; the stick at 240 is then 40 to the
  // right.
  controls.joyCentreX = controls.joyCentreY = 200;
  handleControls(h.run);
  EXPECT_EQ(h.run.state.aircraft.turnRate, 0);
  handleControls(h.run);
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.turnRate, 0.7);
}

}  // namespace
}  // namespace norvane
