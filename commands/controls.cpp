#include "controls.h"

#include <cmath>

#include "commands/ndb_selection.h"
#include "display/message_line.h"
#include "instruments/map_aircraft.h"
#include "platform/real48.h"
#include "recording/flight_recorder.h"
#include "recording/flight_viewer.h"
#include "recording/marks.h"
#include "recording/script_player.h"

namespace norvane {

namespace {

constexpr double kThrustLimit = 2;

// Stick steering, in axis units of the readings.
constexpr double kTurnUnitsPerDegree = 40;        // deflection for one degree per pass of turn
constexpr double kTurnDeadBand = 0.3;             // degrees per pass taken off every stick turn
constexpr double kJoystickUnitsPerThrust = 500;   // deflection for one unit of thrust per pass
constexpr double kJoystickThrustDeadBand = 0.02;  // thrust change per pass that is ignored
constexpr double kLeverUnitsPerThrust = 100;      // lever travel for one unit of thrust
constexpr double kSmallestStickThrust = 0.02;     // thrust below this is cut while a stick steers

// The switch word holds the four buttons in bits 4 to 7, a bit clear while its button is
// pressed. The whole word is compared, so a B button held as well matches none of these.
constexpr std::uint16_t kNoButtonPressed = 0xF0;
constexpr std::uint16_t kButtonA1Bit = 0x10;
constexpr std::uint16_t kButtonA2Bit = 0x20;
constexpr std::uint16_t kOnlyA1Pressed = kNoButtonPressed & ~kButtonA1Bit;     // 224
constexpr std::uint16_t kOnlyA2Pressed = kNoButtonPressed & ~kButtonA2Bit;     // 208
constexpr std::uint16_t kOnlyA1AndA2Pressed = kOnlyA1Pressed & ~kButtonA2Bit;  // 192

void steerFromStick(Run& run) {
  ControlState& controls = run.state.controls;
  AircraftState& aircraft = run.state.aircraft;
  const StickReading stick = readJoystick(run);
  aircraft.turnRate = (stick.ax - controls.joyCentreX) / kTurnUnitsPerDegree;
  if (controls.joystickControl) {
    // Forward of centre raises the thrust in every pass, back lowers it.
    const double d = (controls.joyCentreY - stick.ay) / kJoystickUnitsPerThrust;
    if (std::fabs(d) > kJoystickThrustDeadBand) aircraft.thrust += d;
  } else {
    // The lever sets the thrust only when it moved, so keypad commands work in between.
    const double v = (controls.leverCentre - stick.by) / kLeverUnitsPerThrust;
    if (v != controls.leverThrust) {
      aircraft.thrust = v;
      controls.leverThrust = v;
    }
  }
  if (stick.button1 || stick.button2 || stick.button3) aircraft.thrust = 0;
  if (std::fabs(aircraft.thrust) < kSmallestStickThrust) aircraft.thrust = 0;
  if (std::fabs(aircraft.turnRate) < kTurnDeadBand) {
    aircraft.turnRate = 0;
  } else {
    aircraft.turnRate += aircraft.turnRate > 0 ? -kTurnDeadBand : kTurnDeadBand;
  }
}

void limitThrust(AircraftState& aircraft) {
  if (aircraft.thrust > kThrustLimit) aircraft.thrust = kThrustLimit;
  if (aircraft.thrust < -kThrustLimit) aircraft.thrust = -kThrustLimit;
}

void readExtendedKey(Run& run) {
  readCommand(run);
  // F1..F8 recall marks 1..8; any other code is used up.
  if (const int k = markOfKey(run.state.script.commandCode); k != 0) recallMark(run, k);
}

// The commands every edition has; false when the code is not one of them.
bool carryOutFlightCommand(Run& run, std::uint8_t code) {
  AircraftState& aircraft = run.state.aircraft;
  RadioState& radio = run.state.radio;
  ControlState& controls = run.state.controls;
  switch (code) {
    case key::kEsc:
      run.state.switches.quitRequested = true;
      return true;
    case ' ':
    case '0':
      aircraft.thrust = 0;
      return true;
    case '5':
      aircraft.turnRate = 0;
      return true;
    case '8':
      aircraft.thrust += 0.01;
      return true;
    case '2':
      aircraft.thrust -= 0.01;
      return true;
    case '4':
      aircraft.turnRate -= 0.1;
      return true;
    case '6':
      aircraft.turnRate += 0.1;
      return true;
    case '-':
      radio.obs -= 2;
      if (radio.obs < 1) radio.obs += 360;
      return true;
    case '+':
    case '=':
      radio.obs += 2;
      if (radio.obs > 360) radio.obs -= 360;
      return true;
    case 'J':
      controls.keyboardControl = false;
      controls.joystickControl = true;
      calibrateStick(run);
      return true;
    case 'Y':
      controls.keyboardControl = false;
      controls.joystickControl = false;
      calibrateStick(run);
      return true;
    case 'C':
      calibrateStick(run);
      return true;
    case 'K':
      controls.keyboardControl = true;
      aircraft.thrust = 0;
      return true;
    default:
      return false;
  }
}

void carryOutWindCommand(Run& run, std::uint8_t code) {
  WindState& wind = run.state.wind;
  switch (code) {
    case '<':
      wind.windDirection -= 5;
      if (wind.windDirection < 1) wind.windDirection += 360;
      break;
    case '>':
      wind.windDirection += 5;
      if (wind.windDirection > 360) wind.windDirection -= 360;
      break;
    case ',':
      wind.windSpeed -= 0.001;
      if (wind.windSpeed < 0) wind.windSpeed = 0;
      break;
    case '.':
      wind.windSpeed += 0.001;
      if (wind.windSpeed > 0.099) wind.windSpeed = 0.099;
      break;
    default:
      break;
  }
}

void carryOutRecorderCommand(Run& run, std::uint8_t code) {
  RecorderState& recorder = run.state.recorder;
  switch (code) {
    case 'E':
      eraseFlight(run);
      showMessage(run, "ERASED");
      break;
    case 'R':
      if (recorder.recording) {
        recorder.recording = false;
        showMessage(run, "RECORD OFF");
      } else {
        eraseFlight(run);
        recorder.recording = true;
        showMessage(run, "RECORD ON");
      }
      break;
    case 'V':
      recorder.recording = false;
      viewFlight(run);
      break;
    case 'T':
      run.state.switches.trackOn = !run.state.switches.trackOn;
      showTrackState(run);
      break;
    default:
      break;
  }
}

void carryOutMarkCommand(Run& run, std::uint8_t code) {
  switch (code) {
    case key::kExtended:
      readExtendedKey(run);
      break;
    case 'M':
      setMark(run);
      break;
    case 'S':
      saveMarks(run);
      break;
    case 'L':
      loadMarks(run);
      break;
    default:
      break;
  }
}

}  // namespace

void carryOutCommand(Run& run, std::uint8_t code) {
  if (carryOutFlightCommand(run, code)) return;
  const Edition& edition = run.edition;
  if (edition.hasWind) carryOutWindCommand(run, code);
  if (edition.hasRecorder) carryOutRecorderCommand(run, code);
  if (edition.hasMarks) carryOutMarkCommand(run, code);
  if (edition.hasNdbSelection && code == 'N') selectNextNdb(run);
  if (edition.hasAircraftSwitch && code == 'A') {
    run.state.switches.aircraftOn = !run.state.switches.aircraftOn;
    flipMapAircraft(run);
    showAircraftState(run);
  }
  if (edition.hasOmniLine && code == 'O') {
    run.state.switches.omniOn = !run.state.switches.omniOn;
    run.state.switches.omniLineSynced = false;
    showOmniState(run);
  }
}

void handleControls(Run& run) {
  bool commandDue = false;
  if (run.edition.hasScript) {
    commandDue = pollScript(run);
    if (commandDue) {
      readCommand(run);
      carryOutCommand(run, run.state.script.commandCode);
    }
  } else if (run.machine.keyPressed()) {
    // Live keys are read as typed and taken in upper case; an extended key arrives as its
    // prefix 0, which does nothing here, and its scan code in the next pass.
    commandDue = true;
    carryOutCommand(run, upCase(run.machine.readKey()));
  }
  if (!commandDue && !run.state.controls.keyboardControl) steerFromStick(run);
  limitThrust(run.state.aircraft);
}

StickReading readJoystick(Run& run) {
  const JoystickReading reading = run.machine.readJoystick();
  return {reading.ax,
          reading.ay,
          reading.by,
          reading.switches == kOnlyA1Pressed,
          reading.switches == kOnlyA2Pressed,
          reading.switches == kOnlyA1AndA2Pressed};
}

void calibrateStick(Run& run) {
  const StickReading stick = readJoystick(run);
  ControlState& controls = run.state.controls;
  controls.joyCentreX = wrapToInt16(stick.ax);
  controls.joyCentreY = wrapToInt16(stick.ay);
  controls.leverCentre = wrapToInt16(stick.by);
  run.state.aircraft.thrust = 0;
  run.machine.reportStickCentres(stick.ax, stick.ay, stick.by);
}

}  // namespace norvane
