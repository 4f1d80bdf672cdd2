// An attempt the instructor changed is practice: the book's progress, its streaks and its
// reviews leave it out, as the results file reads it back.
#include <gtest/gtest.h>

#include <string>

#include "grading/progress.h"
#include "tests/support/temp_folder.h"

namespace norvane::grading {
namespace {

constexpr std::string_view kOrient = "ORIENT-S1";
constexpr std::string_view kRadial = "VOR-R090-FROM-I30-S1";

// The order and the advance rules carry the cases: orientation is exercise 0 and needs one pass,
// the radial is exercise 1 and needs two in a row. A book that does not parse throws with the
// parser's reason, so the empty optional is never read.
Book twoExercises() {
  const ParsedBook parsed = parseBook(
      "book: Small\n"
      "lesson: First\n"
      "exercise: ORIENT-S1\ntip: Centre it.\nadvance: 1 pass\n"
      "exercise: VOR-R090-FROM-I30-S1\ntip: Intercept.\nadvance: 2 passes in a row\n",
      "small.book");
  if (!parsed.book) throw std::runtime_error(parsed.error);
  return *parsed.book;
}

// The code has to parse, as its type is read without a check. A changed attempt differs from an
// unchanged one only in its instructorChanges, so a difference in the progress can come from
// nothing else.
ResultRecord attempt(std::string_view code, Overall overall, bool changed) {
  ResultRecord record;
  record.time = "2026-12-20T08:00:00Z";
  record.version = "2.0";
  record.code = code;
  record.standard = "FAA";
  const ExerciseType type = parseExerciseCode(code).exercise->type;
  // Failed attempts fail three graded criteria, enough to be reviewed were they counted.
  for (int i = 0; i < 3; ++i)
    record.criteria.push_back({std::string(mainCriterionName(type)), mainCriterion(type), 1.0, "",
                               "", "", "FAA IR ACS", "graded", overall == Overall::Passed});
  record.overall = overallName(overall);
  if (changed) record.instructorChanges = {"wind 270/25 at once at 1:05"};
  return record;
}

// Each case pairs a history, in the order flown, with the progress it must give. In the second the
// radial runs pass, changed failure, pass: with the failure left out there are 2 attempts, both
// passed and side by side, so the radial advances. The last two cases both hold two radial
// failures, and only the unchanged ones bring a review.
TEST(InstructorChangedAttempts, CountForNeitherProgressNorStreaksNorReviews) {
  const struct {
    const char* name;
    std::vector<ResultRecord> records;
    int orientAttempts, radialAttempts;
    bool orientAdvanced, radialAdvanced;
    bool review;
  } cases[] = {
      {"a changed pass is no pass",
       {attempt(kOrient, Overall::Passed, true)},
       0,
       0,
       false,
       false,
       false},
      {"a changed failure breaks no streak",
       {attempt(kOrient, Overall::Passed, false), attempt(kRadial, Overall::Passed, false),
        attempt(kRadial, Overall::Failed, true), attempt(kRadial, Overall::Passed, false)},
       1,
       2,
       true,
       true,
       false},
      {"a changed pass makes no streak",
       {attempt(kOrient, Overall::Passed, false), attempt(kRadial, Overall::Passed, false),
        attempt(kRadial, Overall::Passed, true)},
       1,
       1,
       true,
       false,
       false},
      {"the same failures unchanged are reviewed",
       {attempt(kOrient, Overall::Passed, false), attempt(kRadial, Overall::Failed, false),
        attempt(kRadial, Overall::Failed, false)},
       1,
       2,
       true,
       false,
       true},
      {"changed failures are not",
       {attempt(kOrient, Overall::Passed, false), attempt(kRadial, Overall::Failed, true),
        attempt(kRadial, Overall::Failed, true), attempt(kOrient, Overall::Passed, false)},
       2,
       0,
       true,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Through the results file, as the trainer reads its history.
    test_support::TempFolder folder("instructor-progress");
    // The folder is new for each case, so the file starts without the lines of the case before.
    const std::filesystem::path file = resultsFilePath(folder.path());
    for (const ResultRecord& record : c.records) {
      std::string error;
      ASSERT_EQ(appendResult(file, record, error), Kept::Yes) << error;
    }
    ResultsHistory history(file);
    // The case's lines are all written before this, so one refresh brings in the whole history.
    history.refresh();
    const Book book = twoExercises();
    const Progress p = bookProgress(book, history.attempts());
    const auto& exercises = p.lessons.at(0).exercises;
    EXPECT_EQ(exercises[0].attempts, c.orientAttempts);
    EXPECT_EQ(exercises[1].attempts, c.radialAttempts);
    EXPECT_EQ(exercises[0].advanced, c.orientAdvanced);
    EXPECT_EQ(exercises[1].advanced, c.radialAdvanced);
    // No offer at all counts as no review; the first half also keeps the second from reading an
    // empty offer.
    EXPECT_EQ(p.offer && p.offer->review, c.review);
  }
}

}  // namespace
}  // namespace norvane::grading
