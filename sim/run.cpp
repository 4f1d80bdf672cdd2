#include "run.h"

#include "sim/flight_samples.h"

namespace norvane {

// The recorded samples live in the machine's heap, which outlives the run.
Run::~Run() {
  releaseFlightSamples(state.recorder, machine.heap());
}

}  // namespace norvane
