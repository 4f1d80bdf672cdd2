// The recorded flight: a circular doubly linked list of samples in the machine's heap.
#pragma once

#include <cstdint>

#include "platform/heap.h"
#include "sim/state.h"

namespace norvane {

struct FlightSample {
  FlightSample* next;
  FlightSample* prev;
  std::int16_t x;
  std::int16_t y;
  std::int16_t heading;
  std::int16_t relativeBearing;
  std::int16_t cdiAngle;
  std::int16_t stationDistance;
  std::int16_t obs;
  std::int16_t windDirection;
  std::int16_t thrust;     // thrust x 100
  std::int16_t windSpeed;  // wind speed x 1000
};

// Gives every sample back to the heap and leaves the list empty.
void releaseFlightSamples(RecorderState& recorder, Heap& heap);

}  // namespace norvane
