// Recording the flight into memory: a circular doubly linked list of samples on the heap.
#pragma once

#include <cstdint>

#include "core/run.h"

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

void recordSample(Run& run);
void fillSample(Run& run);
void eraseFlight(Run& run);

}  // namespace norvane
