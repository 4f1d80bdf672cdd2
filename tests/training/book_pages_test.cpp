// The book's screen on books of several sizes, by keys on the headless machine: a book of
// twelve lessons or fewer reads on one page as it always has, its drills after its lessons; a
// longer one turns pages with PGDN and PGUP (and moves a lesson at a time with the arrows),
// each page's lessons chosen by their letters from A, so no letter ever meets another key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grading/book.h"
#include "grading/progress.h"
#include "platform/keys.h"
#include "sim/edition.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"
#include "training/book_screen.h"
#include "training/text_screens.h"

namespace norvane::training {
namespace {

// A book of `lessons` lessons, lesson N's one exercise ORIENT-SN named "Lesson N".
grading::Book bookOf(int lessons) {
  std::string text = "book: A course\n";
  for (int i = 1; i <= lessons; ++i)
    text += "lesson: Lesson " + std::to_string(i) + "\nexercise: ORIENT-S" + std::to_string(i) +
            " Exercise " + std::to_string(i) + "\ntip: T.\nadvance: 1 pass\n";
  const grading::ParsedBook parsed = grading::parseBook(text, "paged.book");
  EXPECT_TRUE(parsed.book) << parsed.error;
  return parsed.book.value_or(grading::Book{});
}

constexpr int kBookRows = 30;

// The whole screen's text, a row a line, as the font reads it: centred rows begin on any pixel,
// so each row is read from every one of a cell's eight.
std::string screenText(const Run& run) {
  constexpr int kCell = 8;
  std::string text;
  for (int row = 0; row < kBookRows; ++row)
    for (int shift = 0; shift < kCell; ++shift)
      text += test_support::readScreenText(run.g.frame(), kCell + shift, rowTop(run, row),
                                           run.g.getMaxX() / kCell - 2) +
              "\n";
  return text;
}

struct Shown {
  std::optional<BookChoice> choice;
  std::string screen;  // as it was when the choice was made
};

// The book on the screen, `keys` pressed a tenth of a second apart, the last choosing.
Shown pressOn(const grading::Book& book, const std::vector<KeyCodes>& keys) {
  Settings settings;
  std::int64_t at = 100;
  for (const KeyCodes& codes : keys) {
    settings.keys.push_back({at, codes});
    at += 100;
  }
  test_support::HeadlessRun headless(Adapter::Vga, trainerEdition(), settings);
  const grading::Progress progress =
      grading::bookProgress(book, std::vector<grading::AttemptSummary>{});
  Shown shown;
  shown.choice = showBook(headless.run, book, progress, {}, "", "");
  shown.screen = screenText(headless.run);
  return shown;
}

const KeyCodes kPgDn{key::kExtended, key::kScanPgDn};
const KeyCodes kPgUp{key::kExtended, key::kScanPgUp};
const KeyCodes kDown{key::kExtended, key::kScanDown};
const KeyCodes kUp{key::kExtended, key::kScanUp};
KeyCodes typed(char c) {
  return {static_cast<std::uint8_t>(c)};
}

struct PageCase {
  std::string what;
  int lessons;
  std::vector<KeyCodes> keys;        // the last flies the exercise 1 of the lesson shown
  std::string flown;                 // its code
  std::vector<std::string> seen;     // on the screen then
  std::vector<std::string> notSeen;  // not on it
};

void PrintTo(const PageCase& row, std::ostream* out) {
  *out << row.what;
}

class BookPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(BookPages, ShowTheLessonChosenByItsPageAndLetter) {
  const PageCase& row = GetParam();
  const Shown shown = pressOn(bookOf(row.lessons), row.keys);
  ASSERT_TRUE(shown.choice);
  EXPECT_EQ(shown.choice->code, row.flown);
  for (const std::string& text : row.seen)
    EXPECT_NE(shown.screen.find(text), std::string::npos) << text << " in\n" << shown.screen;
  for (const std::string& text : row.notSeen)
    EXPECT_EQ(shown.screen.find(text), std::string::npos) << text << " in\n" << shown.screen;
}

const std::string kOnePageKeys = "[A-M] lesson [1-5] fly one";
const std::string kPagedKeys = "[A-M] lesson [PGUP/PGDN] page";

INSTANTIATE_TEST_SUITE_P(OfSeveralSizes, BookPages,
                         ::testing::ValuesIn(std::vector<PageCase>{
                             {"three lessons on one page, the drills as D",
                              3,
                              {typed('C'), typed('1')},
                              "ORIENT-S3",
                              {"A - Lesson 1", "C - Lesson 3", "D - Quick drills", kOnePageKeys},
                              {"Page", "PGDN"}},
                             {"three lessons: the arrows and pages stop at the ends",
                              3,
                              {kPgDn, kPgDn, kUp, kUp, kUp, kDown, typed('1')},
                              "ORIENT-S2",
                              {"B - Lesson 2"},
                              {"Page"}},
                             {"twelve lessons still read as one page, the drills as M",
                              12,
                              {typed('L'), typed('1')},
                              "ORIENT-S12",
                              {"A - Lesson 1", "L - Lesson 12", "M - Quick drills", kOnePageKeys},
                              {"Page"}},
                             {"thirty lessons: the first page, A to M",
                              30,
                              {typed('M'), typed('1')},
                              "ORIENT-S13",
                              {"Page 1 of 3: more lessons on [PGDN]", "M - Lesson 13", kPagedKeys},
                              {"Lesson 14", "Quick drills"}},
                             {"thirty lessons: the second page's letters start from A",
                              30,
                              {kPgDn, typed('B'), typed('1')},
                              "ORIENT-S15",
                              {"Page 2 of 3", "A - Lesson 14", "M - Lesson 26"},
                              {"Lesson 13 ", "Lesson 27"}},
                             {"thirty lessons: the last page ends with the drills",
                              30,
                              {kPgDn, kPgDn, kPgDn, typed('D'), typed('1')},
                              "ORIENT-S30",
                              {"Page 3 of 3", "A - Lesson 27", "D - Lesson 30", "E - Quick drills"},
                              {"more lessons"}},
                             {"thirty lessons: a letter past the page's last does nothing",
                              30,
                              {kPgDn, kPgDn, typed('M'), typed('F'), typed('1')},
                              "ORIENT-S27",
                              {"Page 3 of 3"},
                              {}},
                             {"thirty lessons: PGUP back to the first page",
                              30,
                              {kPgDn, kPgDn, kPgUp, kPgUp, typed('1')},
                              "ORIENT-S1",
                              {"Page 1 of 3"},
                              {}},
                             {"thirty lessons: DOWN from the page's last row onto the next page",
                              30,
                              {typed('M'), kDown, typed('1')},
                              "ORIENT-S14",
                              {"Page 2 of 3", "A - Lesson 14"},
                              {}},
                             {"thirty lessons: UP from a page's first row back onto the last",
                              30,
                              {kPgDn, kUp, typed('1')},
                              "ORIENT-S13",
                              {"Page 1 of 3"},
                              {}},
                         }));

}  // namespace
}  // namespace norvane::training
