#include "flight_samples.h"

#include <type_traits>

namespace norvane {

// Samples are plain blocks of the machine's heap: released without running a destructor.
static_assert(std::is_trivially_destructible_v<FlightSample>);

void releaseFlightSamples(RecorderState& recorder, Heap& heap) {
  if (FlightSample* sample = recorder.flightHead) {
    sample->prev->next = nullptr;  // open the ring so the walk ends at the tail
    while (sample != nullptr) {
      FlightSample* following = sample->next;
      heap.release(sample, sizeof(FlightSample));
      sample = following;
    }
  }
  recorder.flightHead = nullptr;
  recorder.flightCursor = nullptr;
}

}  // namespace norvane
