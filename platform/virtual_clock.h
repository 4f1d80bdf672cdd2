// A display backend on a virtual clock: the picture and the real keys and joystick of the
// backend, but machine time moves only when the program lets it pass, as in a headless run, so a
// run in a window or a page reaches the same pictures at the same machine times.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace norvane {

std::unique_ptr<Backend> withVirtualClock(std::unique_ptr<Backend> display);

}  // namespace norvane
