// The book on the screen: its lessons with their state, the exercises of one lesson with their
// attempts, pass rate and trend, and what to fly next (the book's next exercise or a review);
// and the tip shown before an exercise of the book.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "grading/book.h"
#include "grading/drill_results.h"
#include "grading/progress.h"
#include "sim/run.h"

namespace norvane::training {

// The lessons, then the quick drills, in pages of the rows above the exercises' heading, each
// row chosen by its letter from A; a book of twelve lessons or fewer fits on one page with the
// drills.
inline constexpr std::size_t kBookRowsOnPage = 13;

struct BookChoice {
  std::string code;
  bool review = false;
  const grading::BookExercise* exercise = nullptr;  // none for a review
  bool replay = false;                              // replay its last attempt, not fly it
  std::optional<grading::DrillKind> drill;          // a round of this drill instead
};

// Shows the book until the pilot picks an exercise to fly (or, after V, to replay) or a drill
// of the quick drills' lesson after the book's own, or goes back (none). It opens at the
// lesson of what comes next, or at the drills' when `drillsShown` (back from a round).
// `warning`: what the results file lost (lines skipped, or not read at all), shown in red with
// its file; `notice`: why the last replay could not be shown, or what became of the last
// drill's round.
std::optional<BookChoice> showBook(Run& run, const grading::Book& book,
                                   const grading::Progress& progress,
                                   const std::vector<grading::DrillProgress>& drills,
                                   const std::string& warning, const std::string& notice,
                                   bool drillsShown = false);

// The exercise's name, tip and the rule for moving on; false when the pilot goes back (ESC).
bool showTip(Run& run, const grading::BookExercise& exercise);

// "ORIENT-S11 Which radial am I on?  review" as the menu's line about what comes next.
std::string offerLine(const grading::Progress& progress);

}  // namespace norvane::training
