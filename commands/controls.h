// The command step: one command from the command source, or stick steering, then the thrust
// limits.
#pragma once

#include <cstdint>

#include "sim/run.h"

namespace norvane {

void handleControls(Run& run);
// Carries out one command code.
void carryOutCommand(Run& run, std::uint8_t code);
struct StickReading {
  std::uint16_t ax, ay, by;
  bool button1, button2, button3;
};
StickReading readJoystick(Run& run);
void calibrateStick(Run& run);

}  // namespace norvane
