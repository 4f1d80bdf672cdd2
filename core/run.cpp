#include "run.h"

#include "recording/flight_recorder.h"

namespace norvane {

// The recorded samples live in the machine's heap, which outlives the run.
Run::~Run() {
  eraseFlight(*this);
}

}  // namespace norvane
