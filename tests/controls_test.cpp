/*
 * Drives handleControls one pass at a time on a headless machine and checks the simulation state
 * it leaves. The command cases put bytes in the script, adjust the start values, run a single pass
 * and compare. The stick cases leave the script empty or let it run out, because a pass that
 * carries out a command does not read the stick. In each test setStartValues comes before any
 * change to the state, since it replaces the whole of it.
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

// One command byte from the script, carried out by one command step.
struct CommandCase {
  const char* name;
  std::vector<std::uint8_t> script;
  // Runs after the start values are set and before the pass, so it holds just what differs from
  // them.
  std::function<void(SimulationState&)> before;
  std::function<void(const SimulationState&)> after;
};

// Adds nothing to the fixture: each case builds its own run inside the test, so no state passes
// from one case to the next.
class CommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTable, OneCommandStep) {
  HeadlessRun h;
  // Assigns a fresh SimulationState, which would wipe out the case's own changes if it came after
  // them.
  setStartValues(h.run);
  h.script(GetParam().script);
  GetParam().before(h.run.state);
  handleControls(h.run);
  GetParam().after(h.run.state);
}

// For cases that need nothing but the start values: thrust 0, heading 270, OBS 90, wind from 360
// at speed 0, keyboard control on.
void asStarted(SimulationState&) {}

// The cases fix step sizes and limits. OBS moves by 2 and stays in 1 to 360: 2 - 2 = 0 becomes
// 360, 1 - 2 = -1 becomes 359, and 360 + 2 = 362 becomes 2. Wind direction does the same in steps
// of 5. Thrust moves by 0.01 and is held at 2 and -2, so 1.995 + 0.01 ends at 2, and a recalled 7
// is cut to 2 in the same pass. Turn rate moves by 0.1 with no limit. A 0 byte announces an
// extended key, and the pair counts as one command.
const CommandCase kCommandCases[] = {
    {"EscRequestsQuit",
     {27},
     asStarted,
     [](const SimulationState& s) { EXPECT_TRUE(s.switches.quitRequested); }},
    {"SpaceCutsThrust",
     {' '},
     [](SimulationState& s) { s.aircraft.thrust = 1.5; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 0); }},
    {"ZeroCutsThrust",
     {'0'},
     [](SimulationState& s) { s.aircraft.thrust = -1; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 0); }},
    {"FiveFliesStraight",
     {'5'},
     [](SimulationState& s) { s.aircraft.turnRate = 3.3; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.turnRate, 0); }},
    {"EightAddsThrust",
     {'8'},
     asStarted,
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.thrust, 0.01); }},
    {"EightIsHeldAtTwo",
     {'8'},
     [](SimulationState& s) { s.aircraft.thrust = 1.995; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 2); }},
    {"TwoIsHeldAtMinusTwo",
     {'2'},
     [](SimulationState& s) { s.aircraft.thrust = -1.995; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, -2); }},
    {"FourTurnsLeft",
     {'4'},
     asStarted,
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.turnRate, -0.1); }},
    {"SixTurnsRightWithoutBound",
     {'6'},
     [](SimulationState& s) { s.aircraft.turnRate = 50; },
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.turnRate, 50.1); }},
    {"MinusFromObs2Gives360",
     {'-'},
     [](SimulationState& s) { s.radio.obs = 2; },
     [](const SimulationState& s) { EXPECT_EQ(s.radio.obs, 360); }},
    {"MinusFromObs1Gives359",
     {'-'},
     [](SimulationState& s) { s.radio.obs = 1; },
     [](const SimulationState& s) { EXPECT_EQ(s.radio.obs, 359); }},
    {"PlusFromObs360Gives2",
     {'+'},
     [](SimulationState& s) { s.radio.obs = 360; },
     [](const SimulationState& s) { EXPECT_EQ(s.radio.obs, 2); }},
    {"EqualsActsAsPlus",
     {'='},
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.radio.obs, 92); }},
    {"WindLeftFrom5Gives360",
     {'<'},
     [](SimulationState& s) { s.wind.windDirection = 5; },
     [](const SimulationState& s) { EXPECT_EQ(s.wind.windDirection, 360); }},
    {"WindRightFrom360Gives5",
     {'>'},
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.wind.windDirection, 5); }},
    {"WindSpeedStaysAtZero",
     {','},
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.wind.windSpeed, 0); }},
    {"WindSpeedStaysAtMost",
     {'.'},
     [](SimulationState& s) { s.wind.windSpeed = 0.099; },
     [](const SimulationState& s) { EXPECT_EQ(s.wind.windSpeed, 0.099); }},
    {"WindSpeedRises",
     {'.'},
     asStarted,
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.wind.windSpeed, 0.001); }},
    {"KeyboardModeCutsThrust",
     {'K'},
     [](SimulationState& s) {
       // Keyboard control is on at the start, so it has to be switched off for the check to prove
       // that K turned it on.
       s.controls.keyboardControl = false;
       s.aircraft.thrust = 1;
     },
     [](const SimulationState& s) {
       EXPECT_TRUE(s.controls.keyboardControl);
       EXPECT_EQ(s.aircraft.thrust, 0);
     }},
    {"LowerCaseDoesNothing",
     {'k'},
     [](SimulationState& s) {
       // The same start as for the capital K with the opposite result: commands are matched by
       // case.
       s.controls.keyboardControl = false;
       s.aircraft.thrust = 1;
     },
     [](const SimulationState& s) {
       EXPECT_FALSE(s.controls.keyboardControl);
       EXPECT_EQ(s.aircraft.thrust, 1);
     }},
    {"LowerCaseNDoesNothing",
     {'n'},
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.radio.selectedNdb, 1); }},
    {"UnknownExtendedKeyIsConsumed",
     {0, 67, '8'},
     asStarted,
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 0); }},
    {"RecalledThrustIsLimitedInTheSamePass",
     {0, 61},
     [](SimulationState& s) { s.marks[3].thrust = 7; },
     [](const SimulationState& s) { EXPECT_EQ(s.aircraft.thrust, 2); }},
    {"RecallOfMark2",
     {0, 60},
     [](SimulationState& s) { s.aircraft.turnRate = 1; },
     [](const SimulationState& s) {
       // The bytes 0, 59 to 0, 66 are F1 to F8, so 60 is F2 and recalls mark 2. setStartValues
       // gave that mark the values checked here.
       EXPECT_EQ(s.aircraft.heading, 90);
       EXPECT_EQ(s.aircraft.aircraftX, 400);
       EXPECT_EQ(s.aircraft.aircraftY, 40);
       // A Mark has no turn rate, so the recall sets it to 0 instead of letting the old rate of 1
       // turn the aircraft away from the recalled heading.
       EXPECT_EQ(s.aircraft.turnRate, 0);
     }},
    {"CalibrationTakesTheCentres",
     {'J'},
     [](SimulationState& s) { s.aircraft.thrust = 1; },
     [](const SimulationState& s) {
       EXPECT_FALSE(s.controls.keyboardControl);
       EXPECT_TRUE(s.controls.joystickControl);
       EXPECT_EQ(s.controls.joyCentreX, 0);  // no joystick: every axis reads 0
       // Changing to the joystick cuts the thrust, just as changing to the keyboard does.
       EXPECT_EQ(s.aircraft.thrust, 0);
     }},
    {"YokeMode",
     {'Y'},
     asStarted,
     [](const SimulationState& s) {
       // The yoke has no flag of its own: it is the mode in which both flags are false.
       EXPECT_FALSE(s.controls.keyboardControl);
       EXPECT_FALSE(s.controls.joystickControl);
     }},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which binds the name field of each new case.
INSTANTIATE_TEST_SUITE_P(Cases, CommandTable, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandTable, EightAgainAndAgainEndsAtTwo) {
  HeadlessRun h;
  setStartValues(h.run);
  // 250 steps of 0.01 would add up to 2.5, well past the limit whatever the rounding of the sums.
  // The exact comparison with 2 holds because the limit is assigned, not reached by adding.
  h.script(std::vector<std::uint8_t>(250, '8'));
  for (int i = 0; i < 250; ++i)
    handleControls(h.run);
  EXPECT_EQ(h.run.state.aircraft.thrust, 2);
}

// Stick steering: the joystick is scripted from machine time 0; every pass has no command.
struct StickCase {
  const char* name;
  const char* joystick;  // NORVANE_JOYSTICK, read after calibration at 200,200,200,200
  // True flies with the joystick, false with the yoke; keyboard control is off in both.
  bool joystickMode;
  // Lets a case tell thrust that is changed, replaced or cut from thrust that is left alone.
  double thrustBefore;
  double turnRate;
  double thrust;
};

class StickSteering : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickSteering, OnePassWithoutCommand) {
  const StickCase& c = GetParam();
  Settings settings;
  // The lookup answers for this one variable and returns null for the others, so the real
  // environment has no effect on the test. Only the joystick part is taken over; the other
  // settings keep their defaults.
  settings.joystick = parseSettings([&](const char* name) -> const char* {
                        return std::string_view(name) == "NORVANE_JOYSTICK" ? c.joystick : nullptr;
                      }).joystick;
  HeadlessRun h(Adapter::Vga, demoEdition(), settings);
  setStartValues(h.run);
  // An empty script gives the pass no command, which is what lets it read the stick.
  h.script({});
  ControlState& controls = h.run.state.controls;
  controls.keyboardControl = false;
  controls.joystickControl = c.joystickMode;
  // Stands in for a calibration with each axis at 200, so a reading of 240 counts as 40 to the
  // right.
  controls.joyCentreX = controls.joyCentreY = controls.leverCentre = 200;
  h.run.state.aircraft.thrust = c.thrustBefore;
  handleControls(h.run);
  // The tolerance absorbs floating-point rounding in values such as 0.7 and 1.022.
  EXPECT_NEAR(h.run.state.aircraft.turnRate, c.turnRate, 1e-12);
  EXPECT_NEAR(h.run.state.aircraft.thrust, c.thrust, 1e-12);
}

// The axis readings come in the order x, y, a third that stays at 200 here, and the lever. To the
// right x grows, while forward y falls. The dead bands differ: 11 to the side does nothing, but 11
// forward adds 0.022, while 9 forward does not. The yoke's lever replaces the thrust: 50 below its
// centre gives 0.5, and 1 below leaves 0 although the thrust was 1 before. Button A1 or A2 cuts
// the thrust, but not when B1 is held as well.
const StickCase kStickCases[] = {
    {"ElevenRightIsInsideTheDeadBand", "0:211,200,200,200", true, 0, 0, 0},
    {"FortyRightTurns07", "0:240,200,200,200", true, 0, 0.7, 0},
    {"FortyLeftTurnsMinus07", "0:160,200,200,200", true, 0, -0.7, 0},
    {"NineForwardLeavesThrust", "0:200,191,200,200", true, 1, 0, 1},
    {"ElevenForwardAdds0022", "0:200,189,200,200", true, 1, 0, 1.022},
    {"SmallThrustIsCut", "0:200,200,200,200", true, 0.01, 0, 0},
    {"ButtonA1CutsThrust", "0:200,200,200,200,a1", true, 1, 0, 0},
    {"ButtonA2CutsThrust", "0:200,200,200,200,a2", true, 1, 0, 0},
    {"ButtonsA1A2CutThrust", "0:200,200,200,200,a1+a2", true, 1, 0, 0},
    {"ButtonWithBDoesNotCut", "0:200,200,200,200,a1+b1", true, 1, 0, 1},
    {"YokeLeverSetsThrust", "0:200,200,200,150", false, 0, 0, 0.5},
    {"YokeSmallThrustIsCut", "0:200,200,200,199", false, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, StickSteering, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StickSteering, YokeLeverActsOnlyWhenItMoved) {
  Settings settings;
  // The lever stands at 150 for the whole test, 50 below its centre, so it counts as moved in the
  // first pass alone.
  settings.joystick = {{0, 200, 200, 200, 150, 240}};
  HeadlessRun h(Adapter::Vga, demoEdition(), settings);
  setStartValues(h.run);
  h.script({1, 0, 0, '8'});  // a wait, then the command 8 in the second pass
  ControlState& controls = h.run.state.controls;
  controls.keyboardControl = false;
  controls.leverCentre = 200;
  handleControls(h.run);
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.thrust, 0.5);
  handleControls(h.run);
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.thrust, 0.51);
  handleControls(h.run);  // no command, lever unchanged
  // If the lever were applied in every pass, it would pull the thrust back to 0.5 and undo the
  // command.
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.thrust, 0.51);
}

TEST(StickSteering, ACommandPassKeepsTheTurnRateOfThePassBefore) {
  Settings settings;
  settings.joystick = {{0, 240, 200, 200, 200, 240}};
  HeadlessRun h(Adapter::Vga, demoEdition(), settings);
  setStartValues(h.run);
  h.script({'8'});
  ControlState& controls = h.run.state.controls;
  controls.keyboardControl = false;
  controls.joystickControl = true;
  controls.joyCentreX = controls.joyCentreY = 200;
  // Differs from both 0 and the 0.7 that the stick at 240 would give, so the check after the first
  // pass shows that the rate was neither cleared nor read anew.
  h.run.state.aircraft.turnRate = 0.2;
  handleControls(h.run);  // carries out 8, reads no stick
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.turnRate, 0.2);
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.thrust, 0.01);
  handleControls(h.run);  // no command: the stick, and the small thrust is cut
  EXPECT_DOUBLE_EQ(h.run.state.aircraft.turnRate, 0.7);
  // The command's 0.01 is as small as the thrust in the case SmallThrustIsCut, so a single 8 lasts
  // only until the next pass without a command.
  EXPECT_EQ(h.run.state.aircraft.thrust, 0);
}

}  // namespace
}  // namespace norvane
