/*
 * Shows the lesson book as a keyboard-driven screen and returns what the pilot chose to fly,
 * replay or drill, or nothing on Esc. One row index, counted through the whole book with the quick
 * drills as its last row, is the only position kept; the page, the row letters and the details
 * below all follow from it. showBook draws the book, then reads keys, redrawing when the row
 * changes and returning once a choice is made. showTip is a separate screen for one exercise,
 * answering whether to go on to the clearance.
 */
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
constexpr int kPageRow = 3;
constexpr int kFirstLessonRow = 4;
// Lesson rows start at 4 and the exercises' heading is at 17, so at most 13 rows fit, the letters
// A to M that the key line offers.
constexpr std::size_t kRowsOnPage = kBookRowsOnPage;
constexpr int kExercisesHeadingRow = 17;
// Rows 18 to 22 lie between the heading and the warning, room for five exercises. The choice by a
// single digit key also limits this to 9.
constexpr std::size_t kMostExercisesShown = grading::kMostExercisesInALesson;
constexpr int kWarningRow = 23;
constexpr int kOfferRow = 24;
constexpr int kNoticeRow = 25;
constexpr int kProblemColour = kLightRed;
constexpr int kKeysRow = 26;
constexpr int kRowWidth = 72;
constexpr std::string_view kBookKeys =
    "[A-M] lesson [1-5] fly one [V][1-5] replay its last [ENTER] next [ESC] menu";
constexpr std::string_view kPagedBookKeys =
    "[A-M] lesson [PGUP/PGDN] page [1-5] fly [V][1-5] replay [ENTER] next [ESC]";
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

// Cuts as well as pads, so every result is exactly 72 characters and a shorter text covers a
// longer one written on the same row.
std::string padded(std::string text) {
  text.resize(kRowWidth, ' ');
  return text;
}

// Results are compared by their stored names; anything that is neither passed nor failed, an
// unknown name included, becomes A.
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
    // Without a main value the "-" stays, keeping values in step with letters. Otherwise 92.4
    // gives "92" and 3.14 gives "3.1"; the absolute value lets -12.3 print as "-12".
    if (point.mainValue)
      std::snprintf(value, sizeof value, std::abs(*point.mainValue) >= 10 ? "%.0f" : "%.2g",
                    *point.mainValue);
    values += std::string(value) + " ";
  }
  if (progress.trend.empty()) return "";
  // The unit depends on the exercise type, which comes from parsing the code; if that fails the
  // values stand without a unit.
  const grading::ParsedExercise parsed = grading::parseExerciseCode(progress.exercise->code);
  if (parsed.exercise)
    values += grading::criterionSpec(grading::mainCriterion(parsed.exercise->type)).unit;
  return letters + " " + values;
}

// The name is cut or filled to 28 characters so the columns line up. With a one-digit number, up
// to 99 attempts and a rate up to 100%, the trend starts after 43 characters, leaving 29 of the
// row's 72.
std::string exerciseLine(std::size_t number, const grading::ExerciseProgress& progress) {
  char text[160];
  std::snprintf(
      text, sizeof text, "%zu %-28.28s %2d att %3.0f%% %s", number,
      (progress.exercise->name.empty() ? progress.exercise->code : progress.exercise->name).c_str(),
      progress.attempts, 100.0 * progress.passRate(), trendText(progress).c_str());
  return padded(text);
}

// Matches by pointer, so next must point at the same exercise objects as the lessons do. Without a
// match the first row is shown, which is the drills' row when the book has no lessons.
std::size_t lessonOf(const grading::Progress& progress) {
  for (std::size_t i = 0; i < progress.lessons.size(); ++i)
    for (const grading::ExerciseProgress& exercise : progress.lessons[i].exercises)
      if (exercise.exercise == progress.next) return i;
  return 0;
}

char rowLetter(std::size_t row) {
  return static_cast<char>('A' + row);
}

// The book's rows: its lessons and the drills' after them; the pages they take.
std::size_t rowCount(const grading::Progress& progress) {
  return progress.lessons.size() + 1;
}
// Rounds up: at 10 rows a page, 10 rows take one page and 11 take two. The drills' row means there
// is at least one page.
std::size_t pageCount(const grading::Progress& progress) {
  return (rowCount(progress) + kRowsOnPage - 1) / kRowsOnPage;
}

// The quick drills as a lesson of their own kind after the book's lessons: its row, and each
// drill's progress under it when it is the lesson shown.
void drawDrillsLesson(Run& run, std::size_t row, bool shown,
                      const std::vector<grading::DrillProgress>& drills) {
  const grading::LessonState state = grading::drillLessonState(drills);
  const std::string stateName(grading::lessonStateName(state));
  std::string text = std::string(1, rowLetter(row)) + " - Quick drills";
  // Filled to leave just enough room for the state's name, which so ends at column 72 whatever its
  // length.
  text.resize(kRowWidth - stateName.size(), ' ');
  writeRow(run, kFirstLessonRow + static_cast<int>(row),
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
  const std::size_t pages = pageCount(progress);
  // With 10 rows a page, row 12 is on page 1 counted from 0, which covers rows 10 to 19 or up to
  // the last row.
  const std::size_t page = shown / kRowsOnPage;
  const std::size_t first = page * kRowsOnPage;
  const std::size_t last = std::min(rowCount(progress), first + kRowsOnPage);
  if (pages > 1)
    writeRow(run, kPageRow, kHeadingColour,
             "Page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                 (page + 1 < pages ? ": more lessons on [PGDN]" : ""));
  const std::size_t drillsRow = progress.lessons.size();
  for (std::size_t i = first; i < last && i < drillsRow; ++i) {
    const grading::LessonProgress& lesson = progress.lessons[i];
    const std::string state(grading::lessonStateName(lesson.state));
    std::string text = std::string(1, rowLetter(i - first)) + " - " + lesson.lesson->title;
    text.resize(kRowWidth - state.size(), ' ');
    writeRow(run, kFirstLessonRow + static_cast<int>(i - first),
             i == shown ? kShownLessonColour : stateColour(lesson.state), text + state);
  }
  // The drills' row comes last, so shown, and with it first, is never beyond it and the
  // subtraction cannot wrap below zero.
  if (drillsRow < last) drawDrillsLesson(run, drillsRow - first, shown == drillsRow, drills);
  if (shown < drillsRow) {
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
  writeRow(run, kKeysRow, kScreenKeysColour, pages > 1 ? kPagedBookKeys : kBookKeys);
}

// The row shown after a key of the pages: a page on or back (at its first row), a row on or
// back; none for any other key.
std::optional<std::size_t> movedRow(std::uint8_t scan, std::size_t shown, std::size_t rows) {
  const std::size_t page = shown / kRowsOnPage;
  switch (scan) {
    case key::kScanPgDn:
      // With 14 rows, 10 a page, row 3 goes to row 10; from row 12, already on the last page, it
      // stops at the last row, 13.
      return std::min(rows - 1, (page + 1) * kRowsOnPage);
    case key::kScanPgUp:
      return page == 0 ? 0 : (page - 1) * kRowsOnPage;
    case key::kScanDown:
      return std::min(rows - 1, shown + 1);
    case key::kScanUp:
      return shown == 0 ? 0 : shown - 1;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The order matters: a review needs only its code, while a new exercise is read through its
// pointer, which must then be set.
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
  const std::size_t drillsLesson = progress.lessons.size();
  const std::size_t rows = rowCount(progress);
  std::size_t shown = drillsShown ? drillsLesson : lessonOf(progress);
  drawBook(run, book, progress, shown, drills, warning, notice);
  bool replay = false;
  for (;;) {
    std::uint8_t code = run.machine.readKey();
    if (code == key::kExtended) {
      // A key of the pages; the scan code of any other extended key is used up with it.
      const std::uint8_t scan = run.machine.keyPressed() ? run.machine.readKey() : 0;
      // At either end of the book the row stays the same, and the screen is left as it is, notice
      // included. A real move clears the notice.
      if (const auto moved = movedRow(scan, shown, rows); moved && *moved != shown) {
        shown = *moved;
        drawBook(run, book, progress, shown, drills, warning, "");
      }
      // Without this the scan code would go on as a character: the up arrow's on a PC is 72, the
      // letter H.
      continue;
    }
    code = upCase(code);
    const std::size_t first = shown / kRowsOnPage * kRowsOnPage;
    const std::size_t onPage = std::min(rows - first, kRowsOnPage);
    // Only marks the next exercise choice as a replay. The prompt covers the offer's row without a
    // redraw.
    if (code == 'V') {
      replay = true;
      writeRow(run, kOfferRow, kOfferColour, padded("Replay the last attempt of [1-5]"));
      continue;
    }
    if (code == key::kEsc) return std::nullopt;
    // With no offer, Enter matches nothing below and the loop waits for another key.
    if (code == key::kEnter && progress.offer)
      return BookChoice{progress.offer->code, progress.offer->review, progress.offer->exercise,
                        false, std::nullopt};
    if (code >= 'A' && code < 'A' + onPage) {
      // Letters count from the page's first row: at 10 rows a page, C on the second page is row
      // 12.
      shown = first + static_cast<std::size_t>(code - 'A');
      drawBook(run, book, progress, shown, drills, warning, "");
    } else if (shown == drillsLesson) {
      // The key 3 gives index 2. A code below 1 would wrap to a huge index, so the code is tested
      // as well as the size.
      const std::size_t index = static_cast<std::size_t>(code - '1');
      if (code >= '1' && index < drills.size())
        return BookChoice{"", false, nullptr, false, drills[index].kind};
    } else if (code >= '1' && code <= '0' + kMostExercisesShown) {
      const std::size_t index = static_cast<std::size_t>(code - '1');
      const auto& exercises = progress.lessons[shown].exercises;
      // A digit beyond the lesson's exercises is ignored.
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
  // Rows 11 to 15 hold the tip, five lines before the rule for moving on at row 16.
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
