/*
 * Keeps a list of open SDL devices and turns the first two into one joystick reading. Devices
 * enter the list through open, both at construction and when SDL announces one, and leave it by
 * instance id when unplugged. The list's order decides which devices are read, so a removal can
 * move a later device up. Each device is read either as a gamepad with named controls or as raw
 * numbered axes and buttons, depending on whether it has a controller handle.
 */
#include "joysticks.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace norvane {

namespace {

// Axes and buttons keep SDL's numbering as their index, and the lists are as long as the device
// reports, possibly empty.
AnyDeviceState rawStateOf(SDL_Joystick* device) {
  DeviceState state;
  for (int i = 0; i < SDL_JoystickNumAxes(device); ++i) {
    state.axes.push_back(SDL_JoystickGetAxis(device, i));
  }
  for (int i = 0; i < SDL_JoystickNumButtons(device); ++i) {
    state.buttons.push_back(SDL_JoystickGetButton(device, i) != 0);
  }
  return state;
}

AnyDeviceState gamepadStateOf(SDL_GameController* pad) {
  const auto axis = [pad](SDL_GameControllerAxis which) {
    return SDL_GameControllerGetAxis(pad, which);
  };
  const auto button = [pad](SDL_GameControllerButton which) {
    return SDL_GameControllerGetButton(pad, which) != 0;
  };
  GamepadState state;
  state.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
  state.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
  state.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
  // SDL reports a trigger from 0 to 32767, unlike the stick axes, which go negative too.
  state.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // SDL names the buttons by their place on an Xbox pad: A is south, B east, X west, Y north.
  state.south = button(SDL_CONTROLLER_BUTTON_A);
  state.east = button(SDL_CONTROLLER_BUTTON_B);
  state.west = button(SDL_CONTROLLER_BUTTON_X);
  state.north = button(SDL_CONTROLLER_BUTTON_Y);
  return state;
}

}  // namespace

Joysticks::Joysticks(const StickAxes& axes) : axes_(axes) {
  // Like a PC's, the joystick reads the same whichever window has the keyboard, and before the
  // picture is shown.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The game controller layer reads SDL's own database and SDL_GAMECONTROLLERCONFIG.
  available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!available_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    open(i);
}

// The constructor opens devices without a word, so this is where those found at the start get
// reported.
void Joysticks::reportDevicesAtStart() const {
  if (!devices_.empty()) reportAssignment();
}

// Devices are closed before the subsystem that serves them is shut down. Closing a controller also
// releases its joystick, so only one of the two is closed.
Joysticks::~Joysticks() {
  for (const Device& device : devices_) {
    if (device.controller != nullptr) {
      SDL_GameControllerClose(device.controller);
    } else {
      SDL_JoystickClose(device.joystick);
    }
  }
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, which is valid only for the moment, as indices shift when devices come and
// go; the instance id stays with a device while it is plugged in, so duplicates are found by that.
// Returns true only when a device was added to the list.
bool Joysticks::open(int deviceIndex) {
  // SDL also announces the devices that were there at the start, which are open already.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  const bool known = std::any_of(devices_.begin(), devices_.end(), [&](const Device& device) {
    return SDL_JoystickInstanceID(device.joystick) == instance;
  });
  if (known) return false;
  Device device;
  if (SDL_IsGameController(deviceIndex)) {
    device.controller = SDL_GameControllerOpen(deviceIndex);
    if (device.controller != nullptr) {
      device.joystick = SDL_GameControllerGetJoystick(device.controller);
    }
  } else {
    device.joystick = SDL_JoystickOpen(deviceIndex);
  }
  // Also reached when a gamepad failed to open; it is then left out, not tried as a plain
  // joystick.
  if (device.joystick == nullptr) return false;
  devices_.push_back(device);
  return true;
}

void Joysticks::deviceAdded(int deviceIndex) {
  if (open(deviceIndex)) reportAssignment();
}

// Takes an instance id, not an index as deviceAdded does. An id that isn't in the list, such as
// that of a device that failed to open, is ignored without a report.
void Joysticks::deviceRemoved(SDL_JoystickID instance) {
  const auto gone = std::find_if(devices_.begin(), devices_.end(), [&](const Device& device) {
    return SDL_JoystickInstanceID(device.joystick) == instance;
  });
  if (gone == devices_.end()) return;
  if (gone->controller != nullptr) {
    SDL_GameControllerClose(gone->controller);
  } else {
    SDL_JoystickClose(gone->joystick);
  }
  // With three devices, removing the first makes the old second and third the pair that reading
  // uses.
  devices_.erase(gone);
  reportAssignment();
}

std::optional<JoystickReading> Joysticks::reading() const {
  if (devices_.empty()) return std::nullopt;
  // The getters return SDL's last stored state, so it is refreshed first; otherwise the values
  // would be as old as the last event pump.
  SDL_JoystickUpdate();
  const auto stateOf = [](const Device& device) {
    return device.controller != nullptr ? gamepadStateOf(device.controller)
                                        : rawStateOf(device.joystick);
  };
  const AnyDeviceState first = stateOf(devices_[0]);
  // The null pointer tells joystickReading that there is no second device.
  if (devices_.size() == 1) return joystickReading(first, nullptr, axes_);
  const AnyDeviceState second = stateOf(devices_[1]);
  return joystickReading(first, &second, axes_);
}

// Lists every open device in plug-in order, including those past the second, which reading leaves
// out.
std::vector<DeviceSummary> Joysticks::summaries() const {
  std::vector<DeviceSummary> summaries;
  for (const Device& device : devices_) {
    summaries.push_back(
        {deviceName(SDL_JoystickName(device.joystick)), device.controller != nullptr});
  }
  return summaries;
}

void Joysticks::reportAssignment() const {
  std::cerr << stickAssignment(summaries(), axes_) << '\n';
}

void Joysticks::reportCalibration(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) const {
  std::cerr << calibrationReport(summaries(), ax, ay, by) << '\n';
}

}  // namespace norvane
