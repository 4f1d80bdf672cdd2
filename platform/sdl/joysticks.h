// The real joysticks plugged in, followed as they come and go.
#pragma once

#include <SDL_joystick.h>

#include <optional>
#include <vector>

#include "platform/backend.h"

namespace norvane {

class Joysticks {
 public:
  // Opens the devices already plugged in; without SDL's joystick support there are none.
  Joysticks();
  ~Joysticks();
  Joysticks(const Joysticks&) = delete;
  Joysticks& operator=(const Joysticks&) = delete;

  void deviceAdded(int deviceIndex);
  void deviceRemoved(SDL_JoystickID instance);

  // The first two devices read as the PC's joysticks A and B; nothing when none is plugged in.
  std::optional<JoystickReading> reading() const;

 private:
  bool available_ = false;
  std::vector<SDL_Joystick*> devices_;  // in the order they were plugged in
};

}  // namespace norvane
