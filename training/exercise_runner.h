// Flies one exercise: the pilot's keys and stick, the world once a pass, the panel and the map,
// the track for the grading; ends by itself when the task is done or the time is up, or on ESC.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "grading/exercise.h"
#include "grading/standards.h"
#include "grading/track.h"
#include "sim/run.h"
#include "training/flight_log.h"
#include "training/trainer_panel.h"
#include "training/trainer_state.h"

namespace norvane::training {

// Called after every pass with the state as it then is; a test's autopilot reads it.
using PassWatcher = std::function<void(const grading::Exercise&, const TrainerState&)>;

struct FlightSetup {
  grading::Standard standard = grading::Standard::Faa;
  AdfCard card = AdfCard::Fixed;
  PassWatcher watcher;
  bool headingReadout = false;  // the heading in three digits over its indicator
  // Taken over from a replay: the flight goes on from this state, not the exercise's start,
  // and the answers given before the hand-over (their times before zero) still count.
  std::optional<TrainerState> handOver;
  std::vector<grading::Answer> answeredBefore;
};

struct FlownExercise {
  grading::Track track;
  bool abandoned = false;  // ESC before the task was done
  FlightLog log;
};

// The state at the start of the exercise.
TrainerState startState(const grading::Exercise& exercise);

FlownExercise flyExercise(Run& run, const grading::Exercise& exercise, const FlightSetup& setup);

}  // namespace norvane::training
