// The browser page as the machine's display: the framebuffer in a canvas, the page's keyboard
// and gamepads, the browser's clock, and files kept in the browser's storage.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace norvane {

std::unique_ptr<Backend> makeWebBackend(const Settings& settings);

// Tells the page that the program ended with `exitCode` (after its files are written back), and
// gives the code back for main to return.
int endInPage(int exitCode);

}  // namespace norvane
