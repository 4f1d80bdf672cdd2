// A book of exercises: a course in lessons, each exercise an exercise code with an instructor's
// tip and the condition for moving on. A book is a readable text file, so an instructor can
// write another without touching the program:
//
//   book: Norvane instrument course
//   lesson: VOR radials outbound
//   exercise: VOR-R090-FROM-I30-S101 Outbound on the 090 radial
//   tip: Set the radial on the OBS first and turn to intercept it.
//   tip: Once the needle moves, start the turn early.
//   advance: 2 passes in a row
//
//   coach: Overshoot = Lead the turn: begin it before the needle centres.
//
// Blank lines and lines beginning with # are ignored. Each exercise has one to three tip lines
// and one advance line: "N passes in a row" or "N passes" (1 to 9). A coach line, anywhere
// after the title, gives the debrief's line for a failed criterion of that name.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/criterion_table.h"
#include "grading/exercise.h"

namespace norvane::grading {

// When the student moves on from an exercise: `passes` passed attempts, in a row or in all.
struct AdvanceRule {
  int passes = 2;
  bool inARow = true;
  friend bool operator==(const AdvanceRule&, const AdvanceRule&) = default;
};

// "2 passes in a row", "1 pass".
std::string advanceRuleText(const AdvanceRule& rule);

struct BookExercise {
  std::string code;  // canonical, as exerciseCode gives it
  std::string name;  // may be empty
  std::vector<std::string> tip;
  AdvanceRule advance;
  int line = 0;  // where it stands in its file
};

struct Lesson {
  std::string title;
  std::vector<BookExercise> exercises;
};

struct Book {
  std::string title;
  // What the debrief says for a failed criterion, by the criterion.
  std::map<CriterionId, std::string> coaching;
  std::vector<Lesson> lessons;
};

// What the trainer's screens show whole: the longest entry (a title, a tip line, an exercise's
// code and name), the lessons of a book and the exercises of a lesson.
inline constexpr std::size_t kLongestTipLine = 76;
inline constexpr std::size_t kMostLessons = 13;
inline constexpr std::size_t kMostExercisesInALesson = 5;

struct ParsedBook {
  std::optional<Book> book;
  std::string error;  // "FILE:LINE: message" when there is no book
};

// Reads a book's text; `fileName` is only for the messages, which are printable whatever the
// text holds.
ParsedBook parseBook(std::string_view text, std::string_view fileName);

// Reads the book in `path`; a file that cannot be read is "FILE: cannot be read: REASON". The
// text is UTF-8 (a byte-order mark before it is skipped), and the book holds it in the font's
// codes (code page 437), so its lengths are counted in characters.
ParsedBook loadBook(const std::filesystem::path& path);

// The exercises of the book in their order, across its lessons.
std::vector<const BookExercise*> bookExercises(const Book& book);

}  // namespace norvane::grading
