#include "trainer_session.h"

#include <chrono>
#include <string>

#include "grading/grade.h"
#include "grading/results_file.h"
#include "training/clearance_screen.h"
#include "training/debrief_screen.h"
#include "training/help_screen.h"
#include "training/menu_screen.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

// Keeps the attempt in the results file; the line under the debrief says where, or why not.
std::string keepResult(const SessionOptions& options, const grading::Exercise& exercise,
                       grading::Standard standard, const grading::Grade& grade) {
  if (options.dataFolder.empty()) return "Result not kept: no HOME or XDG_DATA_HOME";
  const auto file = grading::resultsFilePath(options.dataFolder);
  const auto record =
      grading::makeResultRecord(exercise, standard, grade, std::chrono::system_clock::now());
  std::string error;
  if (!grading::appendResult(file, record, error)) return "Result not kept: " + error;
  return "Result kept in " + file.string();
}

// Flies the exercise until the pilot leaves the debrief for the menu.
void flyUntilMenu(Run& run, const SessionOptions& options, MenuChoices& choices) {
  grading::Exercise exercise = *choices.exercise;
  bool clear = false;
  for (;;) {
    if (!clear && !showClearance(run, exercise, choices.standard, choices.card)) return;
    const FlightSetup setup{choices.standard, choices.card, options.watcher};
    const FlownExercise flown = flyExercise(run, exercise, setup);
    const grading::Grade grade =
        grading::gradeAttempt(exercise, choices.standard, flown.track, flown.abandoned);
    const std::string note = keepResult(options, exercise, choices.standard, grade);
    switch (showDebrief(run, exercise, choices.standard, flown.track, grade, note)) {
      case DebriefAction::Again:
        // The same code again: the clearance is known, the flight starts at once.
        clear = true;
        break;
      case DebriefAction::NewOfType:
        exercise = drawExercise(run, exercise.type, choices);
        choices.exercise = exercise;
        clear = false;
        break;
      case DebriefAction::Menu:
        return;
    }
  }
}

}  // namespace

void runTrainerSession(Run& run, const SessionOptions& options) {
  prepareScreens(run);
  MenuChoices choices;
  choices.standard = options.standard;
  if (options.exercise) {
    choices.exercise = options.exercise;
    flyUntilMenu(run, options, choices);
  }
  for (;;) {
    switch (showMenu(run, choices)) {
      case MenuAction::Fly:
        flyUntilMenu(run, options, choices);
        break;
      case MenuAction::Help:
        showHelp(run);
        break;
      case MenuAction::Quit:
        return;
    }
  }
}

}  // namespace norvane::training
