// The machine in a real SDL2 window.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace norvane {

// Opens SDL's video, events and joystick; throws DisplayUnavailable when there is no display.
std::unique_ptr<Backend> makeWindowBackend(const Settings& settings);

}  // namespace norvane
