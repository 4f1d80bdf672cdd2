#include "start_values.h"

#include "sim/state.h"

namespace norvane {

void setStartValues(Run& run) {
  SimulationState& s = run.state;
  s = SimulationState{};
  // The Mystery NDB, x drawn first; an edition with a single station draws no random number.
  if (run.edition.hasNdbSelection) {
    s.radio.ndbX[3] = run.random.next(1000) - 500;
    s.radio.ndbY[3] = run.random.next(400) - 200;
  }
  s.di.diCardHeading = s.aircraft.heading;
  // Mark 2 starts below NDB 2, pointing left; the others hold the start situation.
  s.marks[2].heading = 90;
  s.marks[2].x = 400;
  s.marks[2].y = 40;
}

}  // namespace norvane
