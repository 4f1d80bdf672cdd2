// The real joysticks plugged in, followed as they come and go: gamepads through SDL's game
// controller layer, every other device by its numbered axes.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/stick_axes.h"
#include "window_mapping.h"

namespace norvane {

class Joysticks {
 public:
  // Opens the devices already plugged in; without SDL's joystick support there are none.
  explicit Joysticks(const StickAxes& axes);
  ~Joysticks();
  Joysticks(const Joysticks&) = delete;
  Joysticks& operator=(const Joysticks&) = delete;

  // Says in one line on stderr which devices plugged in at the start became joysticks A and B.
  void reportDevicesAtStart() const;
  // Each change of the devices is told in one line on stderr.
  void deviceAdded(int deviceIndex);
  void deviceRemoved(SDL_JoystickID instance);

  // The devices read as the PC's joysticks A and B; nothing when none is plugged in.
  std::optional<JoystickReading> reading() const;

  // Tells on stderr what a calibration took as the centres, and from which device.
  void reportCalibration(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) const;

 private:
  struct Device {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // owns `joystick` when there is one
  };

  bool open(int deviceIndex);
  std::vector<DeviceSummary> summaries() const;
  void reportAssignment() const;

  StickAxes axes_;
  bool available_ = false;
  std::vector<Device> devices_;  // in the order they were plugged in
};

}  // namespace norvane
