#include "main_loop.h"

namespace norvane {

void runFlight(Run& run) {
  do {
    if (run.machine.keyPressed() && run.machine.readKey() == 27) {
      run.state.switches.quitRequested = true;
    }
    run.machine.endPass();
  } while (!run.state.switches.quitRequested);
}

}  // namespace norvane
