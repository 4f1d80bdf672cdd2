#include "training/book_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/keys.h"
#include "platform/palette.h"
#include "training/drill_screen.h"
#include "training/fitted_text.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {
namespace {

constexpr int kTitleRow = 2;
constexpr int kFirstLessonRow = 3;
constexpr std::size_t kMostLessonsShown = grading::kMostLessons;
constexpr int kExercisesHeadingRow = 17;
constexpr std::size_t kMostExercisesShown = grading::kMostExercisesInALesson;
constexpr int kWarningRow = 23;
constexpr int kOfferRow = 24;
constexpr int kNoticeRow = 25;
constexpr int kProblemColour = kLightRed;
constexpr int kKeysRow = 26;
constexpr int kRowWidth = 72;
constexpr std::string_view kBookKeys =
    "[A-N] lesson [1-5] fly one [V][1-5] replay its last [ENTER] next [ESC] menu";
constexpr int kTipTitleRow = 4;
constexpr int kTipCodeRow = 6;
constexpr int kTipHeadingRow = 9;
constexpr int kFirstTipRow = 11;
constexpr int kTipRuleRow = 16;

constexpr int kPassedColour = kLightGreen;
constexpr int kDoneColour = kYellow;  // tried, not yet passed
constexpr int kNotYetColour = kLightGrey;
constexpr int kShownLessonColour = kWhite;
constexpr int kHeadingColour = kLightCyan;
constexpr int kOfferColour = kYellow;
constexpr int kTipColour = kWhite;

int stateColour(grading::LessonState state) {
  switch (state) {
    case grading::LessonState::Passed:
      return kPassedColour;
    case grading::LessonState::Done:
      return kDoneColour;
    case grading::LessonState::NotYet:
      return kNotYetColour;
  }
  return kNotYetColour;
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

// "PFP 92 55 88 %": the results, then the main criterion's values (whole from 10, else to two
// figures), oldest first, and their unit.
std::string trendText(const grading::ExerciseProgress& progress) {
  std::string letters;
  std::string values;
  for (const grading::TrendPoint& point : progress.trend) {
    letters += resultLetter(point.overall);
    char value[16] = "-";
    if (point.mainValue)
      std::snprintf(value, sizeof value, std::abs(*point.mainValue) >= 10 ? "%.0f" : "%.2g",
                    *point.mainValue);
    values += std::string(value) + " ";
  }
  if (progress.trend.empty()) return "";
  const grading::ParsedExercise parsed = grading::parseExerciseCode(progress.exercise->code);
  if (parsed.exercise)
    values += grading::criterionSpec(grading::mainCriterion(parsed.exercise->type)).unit;
  return letters + " " + values;
}

std::string exerciseLine(std::size_t number, const grading::ExerciseProgress& progress) {
  char text[160];
  std::snprintf(
      text, sizeof text, "%zu %-22.22s %2d att %3.0f%% %s", number,
      (progress.exercise->name.empty() ? progress.exercise->code : progress.exercise->name).c_str(),
      progress.attempts, 100.0 * progress.passRate(), trendText(progress).c_str());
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
  writeRow(run, kFirstLessonRow + static_cast<int>(index),
           shown ? kShownLessonColour : stateColour(state), text + stateName);
  if (!shown) return;
  writeRow(run, kExercisesHeadingRow, kHeadingColour,
           padded("  Quick drills: answers, right, streak, quickest right answer"));
  for (std::size_t i = 0; i < drills.size(); ++i) {
    std::string line = std::to_string(i + 1) + " " +
                       std::string(grading::drillTitle(drills[i].kind)) + ": " +
                       drillProgressText(drills[i]);
    writeRow(run, kExercisesHeadingRow + 1 + static_cast<int>(i),
             grading::drillPassed(drills[i])
                 ? kPassedColour
                 : (drills[i].answers > 0 ? kDoneColour : kNotYetColour),
             padded(line));
  }
}

void drawBook(Run& run, const grading::Book& book, const grading::Progress& progress,
              std::size_t shown, const std::vector<grading::DrillProgress>& drills,
              const std::string& warning, const std::string& notice) {
  beginFramedScreen(run);
  writeRow(run, kTitleRow, kScreenTitleColour, book.title);
  for (std::size_t i = 0; i < progress.lessons.size() && i < kMostLessonsShown; ++i) {
    const grading::LessonProgress& lesson = progress.lessons[i];
    const std::string state(grading::lessonStateName(lesson.state));
    std::string text = std::string(1, static_cast<char>('A' + i)) + " - " + lesson.lesson->title;
    text.resize(kRowWidth - state.size(), ' ');
    writeRow(run, kFirstLessonRow + static_cast<int>(i),
             i == shown ? kShownLessonColour : stateColour(lesson.state), text + state);
  }
  const std::size_t lessons = std::min(progress.lessons.size(), kMostLessonsShown);
  drawDrillsLesson(run, lessons, shown == lessons, drills);
  if (shown < lessons) {
    const grading::LessonProgress& lesson = progress.lessons[shown];
    writeRow(run, kExercisesHeadingRow, kHeadingColour,
             padded("  " + lesson.lesson->title + ": attempts, passes, the last five"));
    for (std::size_t i = 0; i < lesson.exercises.size() && i < kMostExercisesShown; ++i) {
      const grading::ExerciseProgress& exercise = lesson.exercises[i];
      writeRow(
          run, kExercisesHeadingRow + 1 + static_cast<int>(i),
          exercise.advanced ? kPassedColour : (exercise.attempts > 0 ? kDoneColour : kNotYetColour),
          exerciseLine(i + 1, exercise));
    }
  }
  if (!warning.empty())
    writeRow(run, kWarningRow, kProblemColour, fitToColumns(warning, kRowWidth));
  writeRow(run, kOfferRow, kOfferColour, padded(offerLine(progress)));
  if (!notice.empty()) writeRow(run, kNoticeRow, kProblemColour, fitToColumns(notice, kRowWidth));
  writeRow(run, kKeysRow, kScreenKeysColour, kBookKeys);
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
                                   const std::string& warning, const std::string& notice,
                                   bool drillsShown) {
  run.machine.showKeyScreen(kBookKeyScreen);
  // The drills' lesson follows the book's.
  const std::size_t drillsLesson = std::min(progress.lessons.size(), kMostLessonsShown);
  std::size_t shown = drillsShown ? drillsLesson : lessonOf(progress);
  drawBook(run, book, progress, shown, drills, warning, notice);
  bool replay = false;
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == 'V') {
      replay = true;
      writeRow(run, kOfferRow, kOfferColour, padded("Replay the last attempt of [1-5]"));
      continue;
    }
    if (code == key::kEsc) return std::nullopt;
    if (code == key::kEnter && progress.offer)
      return BookChoice{progress.offer->code, progress.offer->review, progress.offer->exercise,
                        false, std::nullopt};
    if (code >= 'A' && code <= 'A' + drillsLesson) {
      shown = static_cast<std::size_t>(code - 'A');
      drawBook(run, book, progress, shown, drills, warning, "");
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
  writeRow(run, kTipTitleRow, kScreenTitleColour,
           exercise.name.empty() ? exercise.code : exercise.name);
  writeRow(run, kTipCodeRow, kScreenTextColour, exercise.code);
  writeRow(run, kTipHeadingRow, kHeadingColour, "Your instructor says:");
  for (std::size_t i = 0; i < exercise.tip.size(); ++i)
    writeRow(run, kFirstTipRow + static_cast<int>(i), kTipColour, exercise.tip[i]);
  writeRow(run, kTipRuleRow, kScreenTextColour,
           "To move on: " + grading::advanceRuleText(exercise.advance));
  writeRow(run, kKeysRow, kScreenKeysColour, "[ENTER] the clearance  [ESC] back");
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEnter) return true;
    if (code == key::kEsc) return false;
  }
}

}  // namespace norvane::training
