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

void steerFromStick(Run& run) {
  ControlState& controls = run.state.controls;
  AircraftState& aircraft = run.state.aircraft;
  const StickReading stick = readJoystick(run);
  aircraft.turnRate = (stick.ax - controls.joyCentreX) / 40.0;
  if (controls.joystickControl) {
    // Forward of centre raises the thrust in every pass, back lowers it.
    const double d = (controls.joyCentreY - stick.ay) / 500.0;
    if (std::fabs(d) > 0.02) aircraft.thrust += d;
  } else {
    // The lever sets the thrust only when it moved, so keypad commands work in between.
    const double v = (controls.leverCentre - stick.by) / 100.0;
    if (v != controls.leverThrust) {
      aircraft.thrust = v;
      controls.leverThrust = v;
    }
  }
  if (stick.button1 || stick.button2 || stick.button3) aircraft.thrust = 0;
  if (std::fabs(aircraft.thrust) < 0.02) aircraft.thrust = 0;
  if (std::fabs(aircraft.turnRate) < 0.3) {
    aircraft.turnRate = 0;
  } else {
    aircraft.turnRate += aircraft.turnRate > 0 ? -0.3 : 0.3;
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
          reading.switches == 224,
          reading.switches == 208,
          reading.switches == 192};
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
