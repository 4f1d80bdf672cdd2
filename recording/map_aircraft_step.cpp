/*
 * Does its work only in passes where mapAircraftMoved reports a move.
 */
#include "map_aircraft_step.h"

#include "instruments/heading_indicator.h"
#include "instruments/map_aircraft.h"
#include "recording/flight_recorder.h"

namespace norvane {

void stepMapAircraft(Run& run) {
  if (!mapAircraftMoved(run)) return;
  const RecorderState& recorder = run.state.recorder;
  // A replay walks flightCursor through the ring, so appending then would splice samples into its
  // middle.
  if (run.edition.hasRecorder && !recorder.viewing && recorder.recording) recordSample(run);
  turnHeadingCard(run);
  drawMapAircraft(run);
}

}  // namespace norvane
