#include "joysticks.h"

#include <SDL.h>

#include <algorithm>

#include "window_mapping.h"

namespace norvane {

namespace {

DeviceState stateOf(SDL_Joystick* device) {
  DeviceState state;
  for (int i = 0; i < SDL_JoystickNumAxes(device); ++i) {
    state.axes.push_back(SDL_JoystickGetAxis(device, i));
  }
  for (int i = 0; i < SDL_JoystickNumButtons(device); ++i) {
    state.buttons.push_back(SDL_JoystickGetButton(device, i) != 0);
  }
  return state;
}

}  // namespace

Joysticks::Joysticks() {
  // Like a PC's, the joystick reads the same whichever window has the keyboard, and before the
  // picture is shown.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  available_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (!available_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    deviceAdded(i);
}

Joysticks::~Joysticks() {
  for (SDL_Joystick* device : devices_)
    SDL_JoystickClose(device);
  if (available_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void Joysticks::deviceAdded(int deviceIndex) {
  // SDL also announces the devices that were there at the start, which are open already.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  const bool known = std::any_of(devices_.begin(), devices_.end(), [&](SDL_Joystick* device) {
    return SDL_JoystickInstanceID(device) == instance;
  });
  if (known) return;
  if (SDL_Joystick* device = SDL_JoystickOpen(deviceIndex)) devices_.push_back(device);
}

void Joysticks::deviceRemoved(SDL_JoystickID instance) {
  const auto gone = std::find_if(devices_.begin(), devices_.end(), [&](SDL_Joystick* device) {
    return SDL_JoystickInstanceID(device) == instance;
  });
  if (gone == devices_.end()) return;
  SDL_JoystickClose(*gone);
  devices_.erase(gone);
}

std::optional<JoystickReading> Joysticks::reading() const {
  if (devices_.empty()) return std::nullopt;
  SDL_JoystickUpdate();
  const DeviceState first = stateOf(devices_[0]);
  if (devices_.size() == 1) return joystickReading(first, nullptr);
  const DeviceState second = stateOf(devices_[1]);
  return joystickReading(first, &second);
}

}  // namespace norvane
