// A student's progress through a book, worked out from their results: each lesson done, passed
// or not yet, each exercise's attempts, pass rate and trend, and what to fly next, with a
// review of what they keep failing after every two exercises the book offers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/book.h"
#include "grading/criterion_table.h"
#include "grading/drill_results.h"
#include "grading/exercise.h"
#include "grading/results_file.h"
#include "platform/durable_files.h"

namespace norvane::grading {

// Not yet: an exercise of the lesson never flown. Done: every exercise flown, not every one
// passed by its advance rule. Passed: every exercise's advance rule met.
enum class LessonState { NotYet, Done, Passed };
std::string_view lessonStateName(LessonState state);  // "not yet", "done", "passed"

// One attempt of a trend: its overall result and the value of the exercise's main criterion.
struct TrendPoint {
  std::string overall;
  std::optional<double> mainValue;
  friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

inline constexpr std::size_t kTrendAttempts = 5;
inline constexpr std::size_t kReviewWindow = 10;

struct ExerciseProgress {
  const BookExercise* exercise = nullptr;
  // Take-overs and attempts the instructor changed are practice, not attempts of the exercise.
  int attempts = 0;
  int passes = 0;
  double passRate() const { return attempts == 0 ? 0.0 : double(passes) / attempts; }
  bool advanced = false;          // its advance rule is met
  std::vector<TrendPoint> trend;  // the last kTrendAttempts attempts, oldest first
};

struct LessonProgress {
  const Lesson* lesson = nullptr;
  LessonState state = LessonState::NotYet;
  std::vector<ExerciseProgress> exercises;
};

// What the menu offers: the book's next exercise, or a review.
struct Offer {
  std::string code;
  bool review = false;
  const BookExercise* exercise = nullptr;  // the book's exercise, none for a review
};

struct Progress {
  std::vector<LessonProgress> lessons;
  const BookExercise* next = nullptr;  // the first exercise not yet passed; none: book done
  std::optional<Offer> offer;          // none: book done and nothing to review
};

// The criterion whose value a trend follows for exercises of `type`, and its stored name.
CriterionId mainCriterion(ExerciseType type);
std::string_view mainCriterionName(ExerciseType type);

// What progress needs of one results line, and the replay of its flight: a few words a line, so
// that a file of any length is kept in memory.
struct AttemptSummary {
  std::string code;
  std::string standard;
  std::string overall;
  std::string attempt;
  std::string flightLog;
  std::optional<ExerciseType> type;  // none: a code this version does not read
  std::optional<double> mainValue;   // of mainCriterionName(type)
  int gradedFailures = 0;            // graded criteria failed
  bool headingReadoutUsed = false;   // its replay shows the readout as it was flown
  bool changedByInstructor = false;  // practice the book's progress and streaks leave out
};

AttemptSummary summarizeAttempt(const ResultRecord& record);

// The drills as a lesson of the book: passed when every drill is, done when every one has been
// tried, not yet otherwise.
LessonState drillLessonState(const std::vector<DrillProgress>& drills);

// The results file followed as it grows: read whole once, then only the lines added since (ours
// or another trainer's), and read again from the start when it was replaced or cut shorter. A
// drill's round goes into its drill's progress, no attempt and no damage.
class ResultsHistory {
 public:
  explicit ResultsHistory(std::filesystem::path file)
      : reader_(std::move(file)), drills_(drillsProgress({})) {}

  // Reads what was added since the last call; nothing when the file has not changed.
  void refresh();

  const std::vector<AttemptSummary>& attempts() const { return attempts_; }
  // Each drill's progress, in the order of kDrillKinds.
  const std::vector<DrillProgress>& drills() const { return drills_; }
  // Counts the refreshes that changed the attempts: progress worked out at one count stands.
  std::uint64_t changes() const { return changes_; }
  // Empty, or one line: how many lines were skipped as damaged or torn, or why the file cannot
  // be read, naming the file.
  std::string warning() const;

 private:
  GrowingFileReader reader_;
  std::vector<AttemptSummary> attempts_;
  std::vector<DrillProgress> drills_;
  int damagedLines_ = 0;
  std::string readError_;
  std::uint64_t changes_ = 0;
};

// The exercise type whose graded criteria failed most often in the last kReviewWindow attempts
// (not abandoned, not take-overs nor changed by the instructor; a tie goes to the type that
// failed last); none without failures.
std::optional<ExerciseType> reviewType(const std::vector<AttemptSummary>& attempts);

// The whole progress; `attempts` in the order of the results file.
Progress bookProgress(const Book& book, const std::vector<AttemptSummary>& attempts);
Progress bookProgress(const Book& book, const std::vector<ResultRecord>& records);

}  // namespace norvane::grading
