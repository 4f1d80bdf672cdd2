/*
 * Turns key presses and stick readings into changes of the trainer's state, from the rate of turn
 * to the OBS and the stopwatch. A key changes the state directly and returns a KeyEffect for work
 * the caller must finish, such as passing a stick reading to calibrateStick. steerFromStick
 * measures each reading against the centres stored there, so calibration has to come before
 * steering. Keys and stick write the same aircraft fields, held in range by the limit helpers or
 * by a stick share of at most 1.
 */
#include "pilot_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/keys.h"

namespace norvane::training {

namespace {

// The axes read 0 to 400; a full deflection is 200 from the centre.
constexpr double kFullDeflection = 200;
// A centred stick never rests exactly on its centre reading.
constexpr int kDeadZone = 8;
// Joystick forward or back changes the airspeed by up to this much a second.
constexpr double kJoystickKnotsPerSecond = 20;

double limitedAirspeed(double knots) {
  return std::clamp(knots, kMinAirspeed, kMaxAirspeed);
}

double limitedVerticalSpeed(double feetPerMinute) {
  return std::clamp(feetPerMinute, -kMaxVerticalSpeed, kMaxVerticalSpeed);
}

double limitedTurnRate(double rate) {
  return std::clamp(rate, -kMaxTurnRate, kMaxTurnRate);
}

// The dead zone is cut out, not subtracted, so the share jumps from 0 to 0.045 at 9 counts off
// centre. With a centre of 200 a reading of 300 gives 0.5; with a centre of 150 a reading of 400
// would give 1.25 and is clamped to 1.
double axisShare(int reading, int centre) {
  const int offset = reading - centre;
  if (std::abs(offset) <= kDeadZone) return 0;
  return std::clamp(offset / kFullDeflection, -1.0, 1.0);
}

// One key cycles through three steps: stop and keep the time, clear it, start. A stopped watch
// that still holds passes is cleared first, so a start always begins at zero.
void stepStopwatch(Stopwatch& watch) {
  if (watch.running) {
    watch.running = false;
  } else if (watch.passes != 0) {
    watch.passes = 0;
  } else {
    watch.running = true;
  }
}

}  // namespace

KeyEffect applyPilotKey(TrainerState& state, std::uint8_t code) {
  Aircraft& aircraft = state.aircraft;
  switch (code) {
    case '4':
      aircraft.turnRate = limitedTurnRate(aircraft.turnRate - kTurnRateStep);
      return KeyEffect::None;
    case '6':
      aircraft.turnRate = limitedTurnRate(aircraft.turnRate + kTurnRateStep);
      return KeyEffect::None;
    case '5':
      aircraft.turnRate = 0;
      return KeyEffect::None;
    case '8':
      aircraft.airspeed = limitedAirspeed(aircraft.airspeed + kAirspeedStep);
      return KeyEffect::None;
    case '2':
      aircraft.airspeed = limitedAirspeed(aircraft.airspeed - kAirspeedStep);
      return KeyEffect::None;
    case '9':
    case '3':
    case '7':
      // Where altitude is not flown the key is swallowed and the vertical speed stays as it is.
      if (!state.altitudeFlown) return KeyEffect::None;
      aircraft.verticalSpeed =
          code == '7'
              ? 0
              : limitedVerticalSpeed(aircraft.verticalSpeed +
                                     (code == '9' ? kVerticalSpeedStep : -kVerticalSpeedStep));
      return KeyEffect::None;
    case '+':
    case '=':
      // The OBS has no 0: 360 steps up to 1, and 1 steps down to 360.
      state.obs = state.obs >= 360 ? 1 : state.obs + 1;
      return KeyEffect::None;
    case '-':
      state.obs = state.obs <= 1 ? 360 : state.obs - 1;
      return KeyEffect::None;
    case 'N':
      return KeyEffect::NextStation;
    case 'O':
      state.omniOn = !state.omniOn;
      return KeyEffect::None;
    case 'A':
      state.mapAircraftOn = !state.mapAircraftOn;
      // Hiding the aircraft again does not clear mapUsed, so one look at it stays on record.
      if (state.mapAircraftOn) state.mapUsed = true;
      return KeyEffect::None;
    case 'P':
      state.paused = !state.paused;
      return KeyEffect::None;
    case 'T':
      stepStopwatch(state.stopwatch);
      return KeyEffect::None;
    case 'K':
      // joystickControl can keep its old value, because steerFromStick checks keyboardControl
      // first.
      state.stick.keyboardControl = true;
      return KeyEffect::None;
    case 'J':
      state.stick.keyboardControl = false;
      state.stick.joystickControl = true;
      return KeyEffect::Calibrate;
    case 'Y':
      state.stick.keyboardControl = false;
      state.stick.joystickControl = false;
      return KeyEffect::Calibrate;
    case 'C':
      return KeyEffect::Calibrate;
    case kReportFailureKey:
      ++state.failures.reports;
      return KeyEffect::FailureReported;
    case key::kEnter:
      return KeyEffect::Answer;
    case key::kEsc:
      state.endRequested = true;
      return KeyEffect::None;
    default:
      return KeyEffect::None;
  }
}

void applyPilotScanKey(TrainerState& state, std::uint8_t scan) {
  // A step left at 0 means the key is not handled here. Otherwise 355 plus 10 becomes 354 + 10 +
  // 360 = 724, remainder 4, and so 5. The added 360 matters going down, since fmod keeps the sign
  // of a negative dividend.
  int step = 0;
  if (scan == key::kScanPgUp) step = kObsFastStep;
  if (scan == key::kScanPgDn) step = -kObsFastStep;
  // 1 up to 360 as the OBS reads, whole degrees kept whole.
  if (step != 0) state.obs = std::fmod(state.obs - 1 + step + 360, 360.0) + 1;
}

void calibrateStick(StickSetup& stick, const JoystickReading& reading) {
  stick.centreX = reading.ax;
  stick.centreY = reading.ay;
  stick.leverCentre = reading.by;
  // With leverShown equal to the reading, steerFromStick sees no movement and leaves the airspeed
  // alone until the lever moves.
  stick.leverShown = reading.by;
}

void steerFromStick(TrainerState& state, const JoystickReading& reading) {
  StickSetup& stick = state.stick;
  if (stick.keyboardControl) return;
  Aircraft& aircraft = state.aircraft;
  // Written on every pass in a stick mode, so a turn set on the keypad lasts only until the next
  // pass.
  aircraft.turnRate = axisShare(reading.ax, stick.centreX) * kMaxTurnRate;
  // Forward (a smaller reading) is down.
  const double forward = -axisShare(reading.ay, stick.centreY);
  if (state.altitudeFlown) aircraft.verticalSpeed = -forward * kMaxVerticalSpeed;
  if (stick.joystickControl) {
    if (state.altitudeFlown) return;
    // Forward speeds up while held, back slows down.
    aircraft.airspeed =
        limitedAirspeed(aircraft.airspeed + forward * kJoystickKnotsPerSecond * kSecondsPerPass);
  } else if (reading.by != stick.leverShown) {
    // The lever's travel from its calibrated centre spans the whole speed range; it sets the
    // airspeed only when it moves, so the keypad works in between.
    stick.leverShown = reading.by;
    // With a centre of 200, a reading of 100 gives a share of 0.5 and 110 + 25 = 135 knots; back
    // at its centre the lever gives 110.
    const double share = std::clamp((stick.leverCentre - reading.by) / kFullDeflection, -1.0, 1.0);
    aircraft.airspeed = limitedAirspeed((kMinAirspeed + kMaxAirspeed) / 2 +
                                        share * (kMaxAirspeed - kMinAirspeed) / 2);
  }
}

}  // namespace norvane::training
