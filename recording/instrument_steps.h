// The instrument steps of a pass, in the pass's order, listed once: the main loop runs them
// around the flight model, the flight viewer runs the ones a recorded sample moves, and the XOR
// test runs them all, so an instrument that joins the list joins all three.
#pragma once

#include "sim/run.h"

namespace norvane {

// The steps that show what the command step set (the thrust, the turn, the wind), drawn before
// the flight model moves the aircraft.
void drawInstrumentsBeforeModel(Run& run);
// The steps that show what the flight model computed.
void drawInstrumentsAfterModel(Run& run);
// The steps that show a sample the flight viewer has put into the state, in the pass's order.
void redrawReplayedInstruments(Run& run);

}  // namespace norvane
