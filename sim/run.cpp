#include "run.h"

#include "sim/flight_samples.h"
#include "sim/state.h"

namespace norvane {

Run::Run(Machine& machine, const Edition& edition)
    : machine(machine),
      g(machine.graphics()),
      edition(edition),
      ownedState_(std::make_unique<SimulationState>()),
      state(*ownedState_) {}

// The recorded samples live in the machine's heap, which outlives the run.
Run::~Run() {
  releaseFlightSamples(state.recorder, machine.heap());
}

}  // namespace norvane
