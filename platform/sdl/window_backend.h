// The machine in a real SDL2 window.
#pragma once

#include <memory>
#include <string_view>

#include "platform/backend.h"
#include "platform/machine.h"

namespace norvane {

// Who a window belongs to, as the desktop knows the program: docks and task bars find the
// program's menu entry by the window's class, and show the title.
struct WindowIdentity {
  std::string_view windowClass;  // the id of the program's menu entry, "org.norvane.nrvdemo"
  std::string_view title;        // the program's name in the menu, "Norvane Lesson"
};

// Opens SDL's video, events and joysticks, and a window of `identity` that carries the
// programs' icon; throws DisplayUnavailable when there is no display.
std::unique_ptr<Backend> makeWindowBackend(const Settings& settings,
                                           const WindowIdentity& identity);

// What a program hands to its run: windows of `identity`.
BackendMaker windowBackendMaker(const WindowIdentity& identity);

}  // namespace norvane
