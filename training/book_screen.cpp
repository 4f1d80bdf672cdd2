#include "training/book_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/keys.h"
#include "training/drill_screen.h"
#include "training/text_screens.h"

namespace norvane::training {
namespace {

constexpr int kTitleRow = 2;
constexpr int kFirstLessonRow = 4;
constexpr std::size_t kMostLessonsShown = grading::kMostLessons;
constexpr int kExercisesHeadingRow = 17;
constexpr std::size_t kMostExercisesShown = grading::kMostExercisesInALesson;
constexpr int kOfferRow = 24;
constexpr int kKeysRow = 26;
constexpr int kRowWidth = 72;
constexpr std::string_view kBookKeys =
    "[A-M] lesson [1-5] fly one [V][1-5] replay its last [ENTER] next [ESC] menu";

int stateColour(grading::LessonState state) {
  switch (state) {
    case grading::LessonState::Passed:
      return 10;
    case grading::LessonState::Done:
      return 14;
    case grading::LessonState::NotYet:
      return 7;
  }
  return 7;
}

std::string padded(std::string text) {
  text.resize(kRowWidth, ' ');
  return text;
}

char resultLetter(const std::string& overall) {
  if (overall == grading::overallName(grading::Overall::Passed)) return 'P';
  if (overall == grading::overallName(grading::Overall::Failed)) return 'F';
  return 'A';
}

// "P F P  92 55 88": the results, then the main criterion's values, oldest first.
std::string trendText(const grading::ExerciseProgress& progress) {
  std::string letters;
  std::string values;
  for (const grading::TrendPoint& point : progress.trend) {
    letters += resultLetter(point.overall);
    letters += ' ';
    char value[16] = "-";
    if (point.mainValue) std::snprintf(value, sizeof value, "%.3g", *point.mainValue);
    values += std::string(value) + " ";
  }
  return letters + " " + values;
}

std::string exerciseLine(std::size_t number, const grading::ExerciseProgress& progress) {
  char text[160];
  std::snprintf(
      text, sizeof text, "%zu %-30.30s %2d att %3.0f%% %s", number,
      (progress.exercise->name.empty() ? progress.exercise->code : progress.exercise->name).c_str(),
      progress.attempts, 100.0 * progress.passRate(), trendText(progress).substr(0, 30).c_str());
  return padded(text);
}

std::size_t lessonOf(const grading::Progress& progress) {
  for (std::size_t i = 0; i < progress.lessons.size(); ++i)
    for (const grading::ExerciseProgress& exercise : progress.lessons[i].exercises)
      if (exercise.exercise == progress.next) return i;
  return 0;
}

// The quick drills as a lesson of their own kind after the book's lessons: its row, and each
// drill's progress under it when it is the lesson shown.
void drawDrillsLesson(Run& run, std::size_t index, bool shown,
                      const std::vector<grading::DrillProgress>& drills) {
  const grading::LessonState state = grading::drillLessonState(drills);
  const std::string stateName(grading::lessonStateName(state));
  std::string text = std::string(1, static_cast<char>('A' + index)) + " - Quick drills";
  text.resize(kRowWidth - stateName.size(), ' ');
  writeRow(run, kFirstLessonRow + static_cast<int>(index), shown ? 15 : stateColour(state),
           text + stateName);
  if (!shown) return;
  writeRow(run, kExercisesHeadingRow, 11,
           padded("  Quick drills: answers, right, streak, quickest right answer"));
  for (std::size_t i = 0; i < drills.size(); ++i) {
    std::string line = std::to_string(i + 1) + " " +
                       std::string(grading::drillTitle(drills[i].kind)) + ": " +
                       drillProgressText(drills[i]);
    writeRow(run, kExercisesHeadingRow + 1 + static_cast<int>(i),
             grading::drillPassed(drills[i]) ? 10 : (drills[i].answers > 0 ? 14 : 7), padded(line));
  }
}

void drawBook(Run& run, const grading::Book& book, const grading::Progress& progress,
              std::size_t shown, const std::vector<grading::DrillProgress>& drills) {
  beginFramedScreen(run);
  writeRow(run, kTitleRow, 14, book.title);
  for (std::size_t i = 0; i < progress.lessons.size() && i < kMostLessonsShown; ++i) {
    const grading::LessonProgress& lesson = progress.lessons[i];
    const std::string state(grading::lessonStateName(lesson.state));
    std::string text = std::string(1, static_cast<char>('A' + i)) + " - " + lesson.lesson->title;
    text.resize(kRowWidth - state.size(), ' ');
    writeRow(run, kFirstLessonRow + static_cast<int>(i),
             i == shown ? 15 : stateColour(lesson.state), text + state);
  }
  const std::size_t lessons = std::min(progress.lessons.size(), kMostLessonsShown);
  drawDrillsLesson(run, lessons, shown == lessons, drills);
  if (shown == lessons) {
    writeRow(run, kOfferRow, 14, padded(offerLine(progress)));
    writeRow(run, kKeysRow, 10, kBookKeys);
    return;
  }
  const grading::LessonProgress& lesson = progress.lessons[shown];
  writeRow(run, kExercisesHeadingRow, 11,
           padded("  " + lesson.lesson->title + ": attempts, passes, the last five"));
  for (std::size_t i = 0; i < lesson.exercises.size() && i < kMostExercisesShown; ++i) {
    const grading::ExerciseProgress& exercise = lesson.exercises[i];
    writeRow(run, kExercisesHeadingRow + 1 + static_cast<int>(i),
             exercise.advanced ? 10 : (exercise.attempts > 0 ? 14 : 7),
             exerciseLine(i + 1, exercise));
  }
  writeRow(run, kOfferRow, 14, padded(offerLine(progress)));
  writeRow(run, kKeysRow, 10, kBookKeys);
}

}  // namespace

std::string offerLine(const grading::Progress& progress) {
  if (!progress.offer) return "The book is passed: nothing to review.";
  if (progress.offer->review) return "Review: " + progress.offer->code;
  const grading::BookExercise& next = *progress.offer->exercise;
  return "Next: " + next.code + (next.name.empty() ? "" : "  " + next.name);
}

std::optional<BookChoice> showBook(Run& run, const grading::Book& book,
                                   const grading::Progress& progress,
                                   const std::vector<grading::DrillProgress>& drills,
                                   bool drillsShown) {
  // The drills' lesson follows the book's.
  const std::size_t drillsLesson = std::min(progress.lessons.size(), kMostLessonsShown);
  std::size_t shown = drillsShown ? drillsLesson : lessonOf(progress);
  drawBook(run, book, progress, shown, drills);
  bool replay = false;
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == 'V') {
      replay = true;
      writeRow(run, kOfferRow, 14, padded("Replay the last attempt of [1-5]"));
      continue;
    }
    if (code == key::kEsc) return std::nullopt;
    if (code == key::kEnter && progress.offer)
      return BookChoice{progress.offer->code, progress.offer->review, progress.offer->exercise,
                        false, std::nullopt};
    if (code >= 'A' && code <= 'A' + drillsLesson) {
      shown = static_cast<std::size_t>(code - 'A');
      drawBook(run, book, progress, shown, drills);
    } else if (shown == drillsLesson) {
      const std::size_t index = static_cast<std::size_t>(code - '1');
      if (code >= '1' && index < drills.size())
        return BookChoice{"", false, nullptr, false, drills[index].kind};
    } else if (code >= '1' && code <= '0' + kMostExercisesShown) {
      const std::size_t index = static_cast<std::size_t>(code - '1');
      const auto& exercises = progress.lessons[shown].exercises;
      if (index < exercises.size())
        return BookChoice{exercises[index].exercise->code, false, exercises[index].exercise, replay,
                          std::nullopt};
    }
  }
}

bool showTip(Run& run, const grading::BookExercise& exercise) {
  beginFramedScreen(run);
  writeRow(run, 4, 14, exercise.name.empty() ? exercise.code : exercise.name);
  writeRow(run, 6, 7, exercise.code);
  writeRow(run, 9, 11, "Your instructor says:");
  for (std::size_t i = 0; i < exercise.tip.size(); ++i)
    writeRow(run, 11 + static_cast<int>(i), 15, exercise.tip[i]);
  writeRow(run, 16, 7, "To move on: " + grading::advanceRuleText(exercise.advance));
  writeRow(run, kKeysRow, 10, "[ENTER] the clearance  [ESC] back");
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEnter) return true;
    if (code == key::kEsc) return false;
  }
}

}  // namespace norvane::training
