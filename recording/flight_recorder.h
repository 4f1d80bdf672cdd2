// Recording the flight into memory: a circular doubly linked list of samples on the heap.
#pragma once

#include "sim/flight_samples.h"
#include "sim/run.h"

namespace norvane {

void recordSample(Run& run);
void fillSample(Run& run);
void eraseFlight(Run& run);

}  // namespace norvane
