/*
 * Runs the demo edition in a window, taking no command-line arguments.
 */
#include "platform/sdl/window_backend.h"
#include "programs/program.h"

int main() {
  return norvane::runMain(norvane::demoEdition(), norvane::makeWindowBackend);
}
