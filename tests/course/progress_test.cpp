/*
 * Checks how flown attempts, set against a small book of three exercises, turn into lesson states,
 * pass rates, trends and an offer of what to fly next. attempt() builds the records with a chosen
 * number of failed criteria, and bookProgress weighs them in the order flown, so the order of the
 * appends matters. The fixture's tests send the records through a results file, while the others
 * pass a vector straight in. A Progress is a snapshot: after another attempt it has to be computed
 * anew.
 */
#include "grading/progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace norvane::grading {
namespace {

constexpr std::string_view kOrient = "ORIENT-S1";
constexpr std::string_view kRadial = "VOR-R090-FROM-I30-S1-WIND270/10";
constexpr std::string_view kHold = "HOLD-VOR-R360-RIGHT-DIRECT-S1";

// The advance rules are all different: a single pass, two passes in a row, and two passes with
// failures allowed between. The tests reach the exercises by index, lessons[0] for the first two
// and lessons[1] for the hold, so their order here must stay.
Book smallBook() {
  const ParsedBook parsed = parseBook(
      "book: Small\n"
      "lesson: First\n"
      "exercise: ORIENT-S1\ntip: Centre it.\nadvance: 1 pass\n"
      "exercise: VOR-R090-FROM-I30-S1-WIND270/10\ntip: Intercept.\nadvance: 2 passes in a row\n"
      "lesson: Second\n"
      "exercise: HOLD-VOR-R360-RIGHT-DIRECT-S1\ntip: Turn right.\nadvance: 2 passes\n",
      "small.book");
  if (!parsed.book) throw std::runtime_error(parsed.error);
  return *parsed.book;
}

// An attempt with `failed` graded criteria failed and the type's main criterion at `value`.
ResultRecord attempt(std::string_view code, Overall overall, int failed, double value,
                     std::string_view kind = "") {
  ResultRecord record;
  record.time = "2026-12-20T08:00:00Z";
  record.version = "1.7";
  record.code = code;
  record.standard = "FAA";
  const ExerciseType type = parseExerciseCode(code).exercise->type;
  // The main criterion is the first of the failed ones, so the loop below starts at 1: with failed
  // at 2 it adds one more, with 0 or 1 none.
  record.criteria.push_back({std::string(mainCriterionName(type)), mainCriterion(type), value, "",
                             "", "", "FAA IR ACS", "graded", failed == 0});
  for (int i = 1; i < failed; ++i)
    record.criteria.push_back(
        {"Another", std::nullopt, 1.0, "", "", "", "FAA IR ACS", "graded", false});
  // The trainer's own criteria never count as failures to review.
  record.criteria.push_back({"Time to establish", CriterionId::TimeToEstablish, 500.0, "", "", "s",
                             "trainer", "trainer's own", false});
  record.overall = overallName(overall);
  record.attempt = kind;
  return record;
}

// A results file of known content, read back as the program reads it: one damaged line in it.
class ProgressOfAResultsFile : public ::testing::Test {
 protected:
  // ASSERT_EQ returns from this helper alone, so a failed write is reported but the calling test
  // goes on.
  void append(const ResultRecord& record) {
    std::string error;
    ASSERT_EQ(appendResult(file_, record, error), Kept::Yes) << error;
  }
  // The closing brace is left out, so the line is no whole JSON object. The stream is a temporary
  // that closes at the end of the statement, so the line is in the file before the next append.
  void appendDamaged() { std::ofstream(file_, std::ios::app) << "{\"code\": \"ORIENT-S1\"\n"; }
  // Reads the file anew at each call, so attempts appended since the last call count; warnings_
  // then holds the warnings of that reading only.
  Progress progress() {
    const ReadResults read = readResults(file_);
    warnings_ = read.warnings;
    return bookProgress(book_, read.records);
  }

  void SetUp() override {
    append(attempt(kOrient, Overall::Failed, 1, 60));
    append(attempt(kOrient, Overall::Passed, 0, 95));
    appendDamaged();
    append(attempt(kRadial, Overall::Passed, 0, 92));
    append(attempt(kRadial, Overall::Failed, 2, 55));
    append(attempt(kRadial, Overall::Passed, 0, 88));
    // Take-overs are practice: neither attempts of the exercise nor failures to review.
    append(attempt(kRadial, Overall::Failed, 5, 10, kTakeOverAttempt));
  }

  // folder_ stays before file_, as members are initialised in this order and the path is built
  // from it.
  test_support::TempFolder folder_{"progress"};
  std::filesystem::path file_ = folder_.path() / "results.jsonl";
  Book book_ = smallBook();
  std::vector<std::string> warnings_;
};

TEST_F(ProgressOfAResultsFile, GivesLessonsAttemptsPassRatesAndTrends) {
  const Progress p = progress();
  EXPECT_EQ(warnings_.size(), 1u) << "the damaged line is skipped";
  ASSERT_EQ(p.lessons.size(), 2u);
  EXPECT_EQ(p.lessons[0].state, LessonState::Done) << "flown, the radial not yet twice in a row";
  EXPECT_EQ(p.lessons[1].state, LessonState::NotYet);

  const ExerciseProgress& orient = p.lessons[0].exercises[0];
  EXPECT_EQ(orient.attempts, 2);
  EXPECT_DOUBLE_EQ(orient.passRate(), 0.5);
  EXPECT_TRUE(orient.advanced);

  const ExerciseProgress& radial = p.lessons[0].exercises[1];
  EXPECT_EQ(radial.attempts, 3);
  EXPECT_EQ(radial.passes, 2);
  EXPECT_FALSE(radial.advanced);
  EXPECT_EQ(radial.trend,
            (std::vector<TrendPoint>{{"passed", 92}, {"failed", 55}, {"passed", 88}}));
  ASSERT_NE(p.next, nullptr);
  EXPECT_EQ(p.next->code, kRadial);
}

TEST_F(ProgressOfAResultsFile, OffersAReviewOfWhatFailedMostAfterTwoOfTheBook) {
  // Five of the book flown, and the radial failed most (two graded criteria).
  Progress p = progress();
  // The radial's failed attempt has two graded failures against orientation's one; the take-over's
  // five are left out.
  ASSERT_TRUE(p.offer);
  EXPECT_TRUE(p.offer->review);
  const ParsedExercise review = parseExerciseCode(p.offer->code);
  ASSERT_TRUE(review.exercise) << p.offer->code;
  EXPECT_EQ(review.exercise->type, ExerciseType::VorRadial);
  EXPECT_TRUE(review.exercise->wind) << "with the wind the failed attempt had";
  EXPECT_NE(p.offer->code, kRadial) << "a fresh seed";
  EXPECT_EQ(bookProgress(book_, readResults(file_).records).offer->code, p.offer->code)
      << "the same results offer the same review";

  // The review flown: the book's next again, then two more of the book before the next review.
  append(attempt(p.offer->code, Overall::Passed, 0, 90, kReviewAttempt));
  p = progress();
  EXPECT_FALSE(p.offer->review);
  EXPECT_EQ(p.offer->code, kRadial);

  // The radial's own attempts now end with 88 and 97, both passed; the review flown between them
  // has another code and does not break the streak.
  append(attempt(kRadial, Overall::Passed, 0, 97));
  p = progress();
  EXPECT_TRUE(p.lessons[0].exercises[1].advanced) << "two passes in a row";
  EXPECT_EQ(p.lessons[0].state, LessonState::Passed);
  EXPECT_EQ(p.offer->code, kHold) << "one of the book since the review";

  // The hold fails as often as the radial did, and more lately: the tie goes to the hold.
  append(attempt(kHold, Overall::Failed, 2, 12));
  p = progress();
  // The radial's pass and this hold are two of the book since the review, so another review is
  // due.
  ASSERT_TRUE(p.offer->review);
  EXPECT_EQ(parseExerciseCode(p.offer->code).exercise->type, ExerciseType::Hold);
}

TEST(Progress, TrendsKeepTheLastFiveAttempts) {
  std::vector<ResultRecord> records;
  // Odd attempts fail and even ones pass, each with its number as the value: the last five are 3
  // to 7, and the passes, 2, 4 and 6, never stand side by side.
  for (int i = 1; i <= 7; ++i)
    records.push_back(attempt(kHold, i % 2 ? Overall::Failed : Overall::Passed, i % 2, i));
  const Progress p = bookProgress(smallBook(), records);
  const ExerciseProgress& hold = p.lessons[1].exercises[0];
  EXPECT_EQ(hold.attempts, 7);
  ASSERT_EQ(hold.trend.size(), 5u);
  EXPECT_EQ(hold.trend.front(), (TrendPoint{"failed", 3}));
  EXPECT_EQ(hold.trend.back(), (TrendPoint{"failed", 7}));
  EXPECT_TRUE(hold.advanced) << "two passes, not in a row";
}

TEST(Progress, NoReviewWithoutFailuresInTheLastTen) {
  std::vector<ResultRecord> records{attempt(kRadial, Overall::Failed, 3, 10)};
  // An abandoned attempt is not a failure.
  records.push_back(attempt(kHold, Overall::Abandoned, 4, 0));
  // Nine passes and the abandoned hold fill the window of ten, which leaves the radial's failure
  // one place outside it.
  for (int i = 0; i < 9; ++i)
    records.push_back(attempt(kOrient, Overall::Passed, 0, 90));
  std::vector<AttemptSummary> summaries;
  for (const ResultRecord& record : records)
    summaries.push_back(summarizeAttempt(record));
  EXPECT_FALSE(reviewType(summaries)) << "the radial's failure is eleven attempts ago";
  const Progress p = bookProgress(smallBook(), records);
  ASSERT_TRUE(p.offer);
  EXPECT_FALSE(p.offer->review);
  EXPECT_EQ(p.offer->code, kRadial);
}

TEST(Progress, ABookPassedOffersOnlyReviews) {
  std::vector<ResultRecord> records;
  // Just enough to pass the book: one orientation, two radials in a row and two holds, so nothing
  // is left as next.
  for (std::string_view code : {kOrient, kRadial, kRadial, kHold, kHold})
    records.push_back(attempt(code, Overall::Passed, 0, 90));
  Progress p = bookProgress(smallBook(), records);
  EXPECT_EQ(p.next, nullptr);
  EXPECT_FALSE(p.offer) << "nothing to review";
  records.push_back(attempt("ARC-R090-D10-R180-S5", Overall::Failed, 1, 1.4));
  p = bookProgress(smallBook(), records);
  ASSERT_TRUE(p.offer);
  EXPECT_TRUE(p.offer->review);
  EXPECT_EQ(parseExerciseCode(p.offer->code).exercise->type, ExerciseType::DmeArc);
}

// The review is of the same kind as what failed, not just the same type: a hold's fix kind,
// turns and entry; a course's direction; time and distance's station; an arc's way round.
TEST(Progress, TheReviewIsOfTheSameKindAsTheFailedAttempt) {
  struct Case {
    std::string failed;
    std::vector<std::string> parts;  // in the review's code
  };
  const std::vector<Case> cases = {
      {"HOLD-NDB-R030-LEFT-H070-S12", {"HOLD-NDB-", "-LEFT-TEARDROP-"}},
      {"HOLD-VOR-R100-RIGHT-PARALLEL-S3-WIND200/10", {"HOLD-VOR-", "-RIGHT-PARALLEL-", "-WIND"}},
      {"VOR-R045-TO-I60-S4821", {"VOR-", "-TO-"}},
      {"NDB-B120-FROM-I45-S7", {"NDB-B", "-FROM-"}},
      {"NDB-HOME-S7", {"NDB-HOME-"}},
      {"TIME-NDB-S42", {"TIME-NDB-"}},
      {"NDB-HOME-S7-FAILADF120", {"NDB-HOME-", "-FAILADF120"}},
      {"HOLD-VOR-R030-RIGHT-DIRECT-S8-FAILHDG", {"HOLD-VOR-", "-RIGHT-DIRECT-", "-FAILHDG"}},
      {"TURN-RIGHT-H300-S602", {"TURN-RIGHT-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failed);
    // With the whole book passed first there is no next exercise, so an offer can come only from
    // the failure added last.
    std::vector<ResultRecord> records;
    for (std::string_view code : {kOrient, kRadial, kRadial, kHold, kHold})
      records.push_back(attempt(code, Overall::Passed, 0, 90));
    records.push_back(attempt(c.failed, Overall::Failed, 1, 1));
    const Progress p = bookProgress(smallBook(), records);
    ASSERT_TRUE(p.offer);
    EXPECT_TRUE(p.offer->review);
    EXPECT_NE(p.offer->code, c.failed) << "a fresh flight";
    // The code as a whole has to differ from the failed one, so only the parts that give its kind
    // are looked for.
    for (const std::string& part : c.parts)
      EXPECT_NE(p.offer->code.find(part), std::string::npos) << p.offer->code << " lacks " << part;
  }
  std::vector<ResultRecord> records;
  for (std::string_view code : {kOrient, kRadial, kRadial, kHold, kHold})
    records.push_back(attempt(code, Overall::Passed, 0, 90));
  records.push_back(attempt("ARC-R090-D10-R050-S5", Overall::Failed, 1, 2));
  // An arc's code has no word for the way round, so the review is parsed and asked for it. From
  // radial 090 to 050 the failed arc ran anticlockwise.
  const ParsedExercise review = parseExerciseCode(bookProgress(smallBook(), records).offer->code);
  ASSERT_TRUE(review.exercise);
  EXPECT_FALSE(review.exercise->arc.clockwise()) << "anticlockwise, as the failed one";
}

}  // namespace
}  // namespace norvane::grading
