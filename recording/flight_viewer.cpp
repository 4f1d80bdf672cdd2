#include "flight_viewer.h"

#include <cstdint>
#include <cstdlib>

#include "display/message_line.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "recording/flight_recorder.h"
#include "recording/instrument_steps.h"
#include "recording/script_player.h"

namespace norvane {

namespace {

// What the keys read during one view have asked for.
struct ViewControl {
  bool fast = false;
  bool stop = false;
};

void putSampleIntoState(Run& run, const FlightSample& sample) {
  SimulationState& state = run.state;
  state.aircraft.aircraftX = sample.x;
  state.aircraft.aircraftY = sample.y;
  state.aircraft.heading = sample.heading;
  state.radio.relativeBearing = sample.relativeBearing;
  state.radio.cdiAngle = sample.cdiAngle;
  state.radio.stationDistance = sample.stationDistance;
  state.radio.obs = sample.obs;
  state.wind.windDirection = sample.windDirection;
  state.aircraft.thrust = sample.thrust / 100.0;
  state.wind.windSpeed = sample.windSpeed / 1000.0;
}

// The track dot of a sample: its pixel inverted, so a second flip restores it exactly.
void flipTrackPixel(Run& run, const FlightSample& sample) {
  const int x = sample.x + run.panel.mapCentreX;
  const int y = sample.y + run.panel.mapCentreY;
  run.g.putPixel(x, y, run.g.getPixel(x, y) ^ kWhite);
}

// The recorded thrust sets the pace, so the flight replays at the speed it was flown. A sample
// without a wait of its own (fast view, or no thrust) still costs one pass of the machine, as
// the drawing of a pass did, so a fast view stays watchable on a paced machine; but a fast view
// keeps a wait shorter than a pass, so it is never slower than the normal one.
void waitForNextSample(Run& run, const FlightSample& sample, bool fast) {
  if (sample.thrust != 0) {
    const int waitMs = 1000 / std::abs(int{sample.thrust});
    if (!fast || std::int64_t{waitMs} * 1000 < run.machine.passMicros()) {
      run.machine.delay(waitMs);
      return;
    }
  }
  run.machine.endPass();
}

// Keys are read until the next P. The keyboard is not polled meanwhile; when the script has
// nothing more to give, no P can come and the pause ends so the view can.
void pauseView(Run& run) {
  showMessage(run, "PAUSE");
  do {
    readCommand(run);
  } while (upCase(run.state.script.commandCode) != 'P' && !scriptExhausted(run));
  showMessage(run, "VIEW");
}

void actOnViewKey(Run& run, ViewControl& control) {
  switch (upCase(run.state.script.commandCode)) {
    case 'P':
      pauseView(run);
      break;
    case 'F':
      control.fast = !control.fast;
      showMessage(run, control.fast ? "FAST VIEW" : "VIEW");
      break;
    case 'V':
      control.stop = true;
      break;
    default:
      break;  // ESC included: only the real keyboard ends the program during a view
  }
}

// Uses up the rest of a pending wait at once, so that the next command of the script is due in
// the next pass; ends early when the script has no command left to give.
void waitForNextCommand(Run& run) {
  while (!pollScript(run) && !scriptExhausted(run)) {
  }
}

}  // namespace

void viewFlight(Run& run) {
  RecorderState& recorder = run.state.recorder;
  if (recorder.flightHead == nullptr) {
    showMessage(run, "NO FLIGHT");
    return;
  }
  showMessage(run, "VIEW");
  recorder.viewing = true;
  FlightSample* const lastRecorded = recorder.flightCursor;
  recorder.flightCursor = recorder.flightHead;
  ViewControl control;
  do {
    const FlightSample& sample = *recorder.flightCursor;
    putSampleIntoState(run, sample);
    redrawReplayedInstruments(run);
    if (run.state.switches.trackOn) {
      setMapViewPort(run.g, run.display);
      flipTrackPixel(run, sample);
      setScreenViewPort(run.g);
    }
    waitForNextSample(run, sample, control.fast);
    recorder.flightCursor = sample.next;
    if (pollScript(run)) {
      readCommand(run);
      actOnViewKey(run, control);
    }
  } while (recorder.flightCursor != recorder.flightHead && !control.stop);
  showMessage(run, "VIEW DONE");
  recorder.viewing = false;
  waitForNextCommand(run);
  if (run.state.switches.trackOn) flipTrackPixels(run);
  recorder.flightCursor = lastRecorded;
}

void flipTrackPixels(Run& run) {
  RecorderState& recorder = run.state.recorder;
  if (recorder.flightHead == nullptr) return;
  setMapViewPort(run.g, run.display);
  // Everything from the first sample up to the cursor: the samples the view replayed.
  FlightSample* const end = recorder.flightCursor;
  recorder.flightCursor = recorder.flightHead;
  do {
    flipTrackPixel(run, *recorder.flightCursor);
    recorder.flightCursor = recorder.flightCursor->next;
  } while (recorder.flightCursor != end);
  setScreenViewPort(run.g);
}

}  // namespace norvane
