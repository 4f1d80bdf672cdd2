// The replay of an attempt from its flight log: the trainer's panel and map as they were at
// each pass, the track growing, at flight speed or 4 or 16 times faster, paused, a second at a
// time or from event to event; C hands the controls to the pilot from the state on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "sim/run.h"
#include "training/flight_log.h"
#include "training/trainer_panel.h"

namespace norvane::training {

struct HandOver {
  TrainerState state;     // as replayed at `pass`, ready to fly on: the exercise's clock at zero
  std::int64_t pass = 0;  // the replayed flight's pass it was taken at
};

// Called after each replayed pass is drawn, with the state shown; a test compares screens.
using ReplayWatcher = std::function<void(const TrainerState&)>;

// Replays until ESC (none) or C (the hand-over); `headingReadout` as the flight was flown.
std::optional<HandOver> replayFlight(Run& run, const grading::Exercise& exercise,
                                     grading::Standard standard, AdfCard card, const FlightLog& log,
                                     const grading::Grade& grade, const ReplayWatcher& watcher = {},
                                     bool headingReadout = false);

}  // namespace norvane::training
