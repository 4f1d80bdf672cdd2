// Which of a device's numbered axes feed the PC's joysticks, for a device that SDL does not
// know as a game controller: SDL cannot tell a throttle lever from a stick's twist, the user can.
#pragma once

namespace norvane {

struct StickAxes {
  int ax = 0, ay = 1;  // joystick A: the stick or the wheel and column
  int bx = 2, by = 3;  // joystick B: its y is the yoke mode's thrust lever
  bool operator==(const StickAxes&) const = default;
};

}  // namespace norvane
