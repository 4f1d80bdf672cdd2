/*
 * Checks how key presses, scan codes and joystick readings change the trainer's state: turn rate,
 * airspeed, vertical speed, course setting, stopwatch and map aircraft. The helper that feeds a
 * string of keys returns a new state, which a test inspects or feeds on. The stick tests depend on
 * order: a mode key (Y or J) first, then a calibration with the stick at its centre, then the
 * readings to steer by. Limits are tested by pressing or holding on well past them.
 */
#include "training/pilot_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace norvane::training {
namespace {

// Takes the state by value, so the caller's copy stays as it was and a test must assign the result
// to carry on from it.
TrainerState after(const std::string& keys, TrainerState state = {}) {
  for (char key : keys)
    applyPilotKey(state, static_cast<std::uint8_t>(key));
  return state;
}

struct KeyCase {
  const char* keys;
  double turnRate;
  double airspeed;
};

class KeyLimits : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyLimits, TurnRateAndAirspeed) {
  const KeyCase& c = GetParam();
  const TrainerState s = after(c.keys);
  EXPECT_DOUBLE_EQ(s.aircraft.turnRate, c.turnRate) << c.keys;
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, c.airspeed) << c.keys;
}

// Every case starts at 90 knots, flying straight. A 6 or 4 changes the turn rate by 1.5 and 5
// zeroes it: 6645 goes 1.5, 3, 1.5, 0. An 8 or 2 changes the airspeed by 10, held within 60 to
// 160: eight 8s would make 170 but stop at 160.
INSTANTIATE_TEST_SUITE_P(
    Trainer, KeyLimits,
    ::testing::Values(KeyCase{"6", 1.5, 90}, KeyCase{"66", 3, 90}, KeyCase{"666", 4.5, 90},
                      KeyCase{"66666", 4.5, 90},  // never past 1.5 times standard rate
                      KeyCase{"44444", -4.5, 90}, KeyCase{"6645", 0, 90}, KeyCase{"8", 0, 100},
                      KeyCase{"88888888", 0, 160}, KeyCase{"2222", 0, 60},
                      KeyCase{"2222222", 0, 60}));

// The setting runs from 1 to 360, with north as 360 and not 0. Both later checks start from 1, so
// the last one goes 360, 359, 358 and back to 359.
TEST(TrainerControls, TheObsGoesRoundWithoutASeam) {
  TrainerState s;
  s.obs = 360;
  EXPECT_EQ(after("+", s).obs, 1);
  s.obs = 1;
  EXPECT_EQ(after("-", s).obs, 360);
  EXPECT_EQ(after("---+", s).obs, 359);
}

TEST(TrainerControls, PgUpAndPgDnTurnTheObsByTenAcross360) {
  struct Case {
    double obs;
    std::uint8_t scan;
    double expected;
  };
  // Going up, 355 + 10 wraps to 5; going down, 10 - 10 must read 360, not 0. The plain up arrow is
  // there to show that it leaves the setting alone.
  for (const Case c :
       {Case{360, key::kScanPgUp, 10}, Case{355, key::kScanPgUp, 5}, Case{5, key::kScanPgDn, 355},
        Case{10, key::kScanPgDn, 360}, Case{1, key::kScanPgDn, 351}, Case{351, key::kScanPgUp, 1},
        Case{90, key::kScanUp, 90}, Case{90, key::kScanPgUp, 100}}) {
    TrainerState s;
    s.obs = c.obs;
    applyPilotScanKey(s, c.scan);
    EXPECT_EQ(s.obs, c.expected) << c.obs << " scan " << int(c.scan);
  }
  TrainerState reciprocal;
  reciprocal.obs = 45;
  for (int i = 0; i < 18; ++i)
    applyPilotScanKey(reciprocal, key::kScanPgUp);
  EXPECT_EQ(reciprocal.obs, 225) << "the reciprocal in 18 presses";
}

TEST(TrainerControls, TheStopwatchStartsStopsAndGoesBackToZero) {
  TrainerState s = after("T");
  EXPECT_TRUE(s.stopwatch.running);
  // No time passes in this test, so a count is put in by hand to tell a stop, which keeps it, from
  // the third press, which clears it without starting the watch again.
  s.stopwatch.passes = 1234;
  s = after("T", s);
  EXPECT_FALSE(s.stopwatch.running);
  EXPECT_EQ(s.stopwatch.passes, 1234);
  s = after("T", s);
  EXPECT_EQ(s.stopwatch.passes, 0);
  EXPECT_FALSE(s.stopwatch.running);
}

TEST(TrainerControls, TheMapAircraftIsRecordedAsUsed) {
  TrainerState s = after("AA");
  EXPECT_FALSE(s.mapAircraftOn);
  EXPECT_TRUE(s.mapUsed) << "switching it off again does not undo that it was seen";
}

// A switch bit is clear while its button is pressed: 240 has the four high bits set for no button,
// 224 clears one of them and 0 clears them all.
JoystickReading stick(int ax, int ay, int by, int switches = 240) {
  return {static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(ay), 200,
          static_cast<std::uint16_t>(by), static_cast<std::uint16_t>(switches)};
}

TEST(TrainerStick, FullDeflectionIsOneAndAHalfStandardRate) {
  TrainerState s = after("Y");
  calibrateStick(s.stick, stick(200, 200, 200));
  // With the centre at 200, a reading of 400 is full right and 100 is half left, hence half of 4.5
  // the other way. The 203 further down falls in the dead band round the centre.
  steerFromStick(s, stick(400, 200, 200));
  EXPECT_DOUBLE_EQ(s.aircraft.turnRate, 4.5);
  steerFromStick(s, stick(100, 200, 200));
  EXPECT_DOUBLE_EQ(s.aircraft.turnRate, -2.25);
  steerFromStick(s, stick(203, 200, 200));
  EXPECT_DOUBLE_EQ(s.aircraft.turnRate, 0) << "a stick at rest near its centre flies straight";
}

TEST(TrainerStick, NoLeverButtonOrCalibrationTakesTheAirspeedBelow60) {
  TrainerState s = after("Y");
  calibrateStick(s.stick, stick(200, 200, 200));
  steerFromStick(s, stick(200, 200, 400, 224));  // lever right back, a button pressed
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, 60);
  steerFromStick(s, stick(200, 200, 0));
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, 160);
  calibrateStick(s.stick, stick(0, 0, 400));
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, 160) << "calibration keeps the airspeed";

  // In J mode without altitude the y axis moves the airspeed pass by pass, so it starts just above
  // the limit and is held back for many passes to show that it stops at 60.
  TrainerState j = after("J");
  calibrateStick(j.stick, stick(200, 200, 200));
  j.aircraft.airspeed = 61;
  for (int pass = 0; pass < 1000; ++pass)
    steerFromStick(j, stick(200, 400, 200, 0));  // held back, every button pressed
  EXPECT_DOUBLE_EQ(j.aircraft.airspeed, 60);
}

TEST(TrainerStick, TheKeypadStillWorksBetweenLeverMoves) {
  TrainerState s = after("Y");
  calibrateStick(s.stick, stick(200, 200, 200));
  steerFromStick(s, stick(200, 200, 100));
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, 135);
  // The 8 adds 10 to the lever's 135. Were the same lever reading applied again on the next pass,
  // the speed would fall back to 135.
  s = after("8", s);
  steerFromStick(s, stick(200, 200, 100));
  EXPECT_DOUBLE_EQ(s.aircraft.airspeed, 145) << "an unmoved lever leaves the keypad's speed";
}

TrainerState withAltitude() {
  TrainerState state;
  state.altitudeFlown = true;
  return state;
}

struct VerticalSpeedCase {
  const char* keys;
  double feetPerMinute;
};

class VerticalSpeedKeys : public ::testing::TestWithParam<VerticalSpeedCase> {};

// Each key string is run twice, since these keys count only when altitude is flown.
TEST_P(VerticalSpeedKeys, HundredFeetAMinuteWithinFifteenHundred) {
  const VerticalSpeedCase& c = GetParam();
  EXPECT_DOUBLE_EQ(after(c.keys, withAltitude()).aircraft.verticalSpeed, c.feetPerMinute) << c.keys;
  EXPECT_DOUBLE_EQ(after(c.keys).aircraft.verticalSpeed, 0)
      << c.keys << ": without altitude the keys do nothing";
}

// A 9 or 3 changes the rate by 100 and 7 levels off. In the last case the presses beyond -1500 are
// not stored up, so three 9s bring it straight to -1200.
INSTANTIATE_TEST_SUITE_P(Trainer, VerticalSpeedKeys,
                         ::testing::Values(VerticalSpeedCase{"9", 100},
                                           VerticalSpeedCase{"333", -300},
                                           VerticalSpeedCase{"3333337", 0},
                                           VerticalSpeedCase{"99999999999999999999", 1500},
                                           VerticalSpeedCase{"33333333333333333333", -1500},
                                           VerticalSpeedCase{"33333333333333333333999", -1200}));

TEST(TrainerStick, WithAltitudeTheColumnSetsTheVerticalSpeed) {
  TrainerState y = withAltitude();
  y = after("Y", y);
  calibrateStick(y.stick, stick(200, 200, 200));
  steerFromStick(y, stick(200, 100, 100));  // column half forward, lever moved
  EXPECT_DOUBLE_EQ(y.aircraft.verticalSpeed, -750) << "forward is down";
  EXPECT_DOUBLE_EQ(y.aircraft.airspeed, 135) << "the lever still sets the airspeed";
  steerFromStick(y, stick(200, 0, 100));
  EXPECT_DOUBLE_EQ(y.aircraft.verticalSpeed, -1500);

  TrainerState j = withAltitude();
  j = after("J", j);
  calibrateStick(j.stick, stick(200, 200, 200));
  for (int pass = 0; pass < 100; ++pass)
    steerFromStick(j, stick(200, 400, 200));  // held right back
  EXPECT_DOUBLE_EQ(j.aircraft.verticalSpeed, 1500);
  EXPECT_DOUBLE_EQ(j.aircraft.airspeed, 90) << "the joystick's y axis no longer moves the speed";
  j = after("8", j);
  EXPECT_DOUBLE_EQ(j.aircraft.airspeed, 100) << "the keypad sets it";

  TrainerState level = after("J");
  calibrateStick(level.stick, stick(200, 200, 200));
  steerFromStick(level, stick(200, 400, 200));
  EXPECT_DOUBLE_EQ(level.aircraft.verticalSpeed, 0) << "without altitude the axis is the speed's";
}

}  // namespace
}  // namespace norvane::training
