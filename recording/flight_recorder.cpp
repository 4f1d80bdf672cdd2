/*
 * Grows a ring of samples on the machine's heap, one per successful recordSample call. The cursor
 * is both the tail and the sample that fillSample writes to. Low memory or a failed allocation
 * ends recording but keeps the samples already taken.
 */
#include "flight_recorder.h"

#include <new>

#include "display/message_line.h"
#include "platform/real48.h"

namespace norvane {

namespace {

// Recording stops before the heap runs dry, so the rest of the program keeps room to work.
constexpr std::int64_t kLowMemory = 16384;

void stopForLowMemory(Run& run) {
  showMessage(run, "MEM FULL");
  run.state.recorder.recording = false;
}

}  // namespace

void recordSample(Run& run) {
  RecorderState& recorder = run.state.recorder;
  Heap& heap = run.machine.heap();
  // Exactly 16384 free bytes already stops the recording; a sample needs at least one more.
  if (heap.totalFree() <= kLowMemory) {
    stopForLowMemory(run);
    return;
  }
  void* block = heap.allocate(sizeof(FlightSample));
  if (block == nullptr) {
    stopForLowMemory(run);
    return;
  }
  auto* sample = new (block) FlightSample{};
  // The first sample becomes its own neighbour both ways, so later appends need no null checks.
  if (recorder.flightCursor == nullptr) {
    sample->next = sample;
    sample->prev = sample;
    recorder.flightHead = sample;
    recorder.flightCursor = sample;
    fillSample(run);
    return;
  }
  // The cursor is the tail; the ring gives the head without a search.
  FlightSample* first = recorder.flightCursor->next;
  FlightSample* last = recorder.flightCursor;
  // The cursor moves before the call because fillSample writes through it; first and last still
  // hold the old ends for linking.
  recorder.flightCursor = sample;
  fillSample(run);
  sample->next = first;
  sample->prev = last;
  last->next = sample;
  first->prev = sample;
}

void fillSample(Run& run) {
  const SimulationState& state = run.state;
  FlightSample& sample = *state.recorder.flightCursor;
  sample.x = roundToInt16(state.aircraft.aircraftX);
  sample.y = roundToInt16(state.aircraft.aircraftY);
  sample.heading = roundToInt16(state.aircraft.heading);
  sample.relativeBearing = roundToInt16(state.radio.relativeBearing);
  sample.cdiAngle = roundToInt16(state.radio.cdiAngle);
  sample.stationDistance = roundToInt16(state.radio.stationDistance);
  sample.obs = roundToInt16(state.radio.obs);
  sample.windDirection = roundToInt16(state.wind.windDirection);
  // Hundredths keep the fraction through the rounding: 0.75 becomes 75, which the viewer divides
  // by 100.
  sample.thrust = roundToInt16(state.aircraft.thrust * 100);
  sample.windSpeed = roundToInt16(state.wind.windSpeed * 1000);
}

void eraseFlight(Run& run) {
  releaseFlightSamples(run.state.recorder, run.machine.heap());
  run.state.recorder.recording = false;
}

}  // namespace norvane
