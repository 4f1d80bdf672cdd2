// The trainer from its first screen to its last: the menu (or the exercise given at start), the
// book, the clearance, the flight, the grading, the flight log and the results line, the
// debrief with its replay and take-over, and round again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "grading/book.h"
#include "grading/exercise.h"
#include "grading/standards.h"
#include "sim/run.h"
#include "training/exercise_runner.h"
#include "training/replay_screen.h"

namespace norvane::training {

struct SessionOptions {
  std::optional<grading::Exercise> exercise;  // flown first, without the menu
  grading::Standard standard = grading::Standard::Faa;
  std::filesystem::path dataFolder;  // where results.jsonl goes; empty: nowhere to keep it
  PassWatcher watcher;
  grading::Book book;  // the course the menu's B shows
  ReplayWatcher replayWatcher;
};

// What became of this run's attempts, for the closing text.
struct SessionReport {
  int kept = 0;
  int notKnownSafe = 0;  // in the results file, but the disk did not confirm it
  int notKept = 0;
  std::string lastProblem;  // why the last attempt not kept (or not known safe) was so
};

// Runs on open graphics until the pilot quits on the menu (or the window closes, which is
// thrown as WindowClosed after `report` has been brought up to date).
void runTrainerSession(Run& run, const SessionOptions& options, SessionReport& report);

}  // namespace norvane::training
