#include "grading/progress.h"

#include <algorithm>
#include <array>
#include <map>

#include "grading/exercise_draws.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

bool isTakeOver(const AttemptSummary& attempt) {
  return attempt.attempt == kTakeOverAttempt;
}

// Practice rather than an attempt of the book: taken over from a replay, or changed by the
// instructor while it was flown.
bool isPractice(const AttemptSummary& attempt) {
  return isTakeOver(attempt) || attempt.changedByInstructor;
}

bool isPassed(const AttemptSummary& attempt) {
  return attempt.overall == overallName(Overall::Passed);
}

bool advanceMet(const AdvanceRule& rule, const std::vector<const AttemptSummary*>& attempts) {
  int passes = 0;
  for (const AttemptSummary* attempt : attempts) {
    if (isPassed(*attempt)) {
      ++passes;
    } else if (rule.inARow) {
      passes = 0;
    }
    if (passes >= rule.passes) return true;
  }
  return false;
}

ExerciseProgress exerciseProgress(const BookExercise& exercise,
                                  const std::vector<AttemptSummary>& records) {
  std::vector<const AttemptSummary*> attempts;
  for (const AttemptSummary& record : records)
    if (record.code == exercise.code && !isPractice(record)) attempts.push_back(&record);
  ExerciseProgress progress;
  progress.exercise = &exercise;
  progress.attempts = static_cast<int>(attempts.size());
  progress.passes = static_cast<int>(
      std::count_if(attempts.begin(), attempts.end(), [](auto* a) { return isPassed(*a); }));
  progress.advanced = advanceMet(exercise.advance, attempts);
  const std::size_t first = attempts.size() - std::min(attempts.size(), kTrendAttempts);
  for (std::size_t i = first; i < attempts.size(); ++i)
    progress.trend.push_back({attempts[i]->overall, attempts[i]->mainValue});
  return progress;
}

LessonState lessonState(const LessonProgress& lesson) {
  const auto& exercises = lesson.exercises;
  if (std::all_of(exercises.begin(), exercises.end(), [](auto& e) { return e.advanced; }))
    return LessonState::Passed;
  if (std::all_of(exercises.begin(), exercises.end(), [](auto& e) { return e.attempts > 0; }))
    return LessonState::Done;
  return LessonState::NotYet;
}

// Mixes the count of attempts into a seed, so each review offered is a flight not seen before.
std::uint32_t reviewSeed(std::size_t attempts, ExerciseType type, std::uint32_t tried) {
  std::uint64_t mixed = (attempts + 1) * 0x9E3779B97F4A7C15ull ^
                        (static_cast<std::uint64_t>(type) + 1) * 0xBF58476D1CE4E5B9ull ^
                        tried * 0x94D049BB133111EBull;
  mixed ^= mixed >> 31;
  return static_cast<std::uint32_t>(mixed % (kMaxSeed + 1));
}

// A fresh exercise like `failed` in what it asks of the pilot (the same fix kind, turns and
// entry of a hold, the same direction or homing of a course, ...), with its wind; its other
// values drawn from `seed`; a failure the exercise scheduled comes at the same moment.
Exercise sameKind(const Exercise& failed, std::uint32_t seed) {
  RandomOptions options;
  options.wind = failed.wind.has_value();
  options.hideWind = failed.windHidden;
  Exercise review = exerciseTypeSpec(failed.type).reviewLike(failed, seed, options);
  if (review.failure == failed.failure) return review;
  review.failure = failed.failure;
  return withDrawnFlight(review);
}

// A fresh exercise of `type` of the same kind as its last failed attempt (with its wind), and
// a code no attempt has flown yet.
std::string reviewCode(ExerciseType type, const std::vector<AttemptSummary>& records) {
  std::optional<Exercise> failed;
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (record->type != type || isPassed(*record)) continue;
    const ParsedExercise parsed = parseExerciseCode(record->code);
    if (!parsed.exercise) continue;
    failed = parsed.exercise;
    break;
  }
  // A million seeds cannot all have been flown; the bound keeps the loop finite regardless. A
  // fresh seed is almost always new at the first try, so the codes flown are looked through
  // rather than gathered, which would cost the whole file at every showing of the menu.
  const auto flown = [&](const std::string& code) {
    return std::any_of(records.begin(), records.end(),
                       [&](const AttemptSummary& record) { return record.code == code; });
  };
  std::string code;
  for (std::uint32_t tried = 0; tried <= kMaxSeed; ++tried) {
    const std::uint32_t seed = reviewSeed(records.size(), type, tried);
    code = exerciseCode(failed ? sameKind(*failed, seed) : randomExercise(type, seed));
    if (!flown(code)) break;
  }
  return code;
}

// The book's attempts (not reviews, not take-overs) since the last review was flown.
int attemptsSinceReview(const std::vector<AttemptSummary>& records) {
  int count = 0;
  for (const AttemptSummary& record : records) {
    if (record.changedByInstructor) continue;
    if (record.attempt == kReviewAttempt) {
      count = 0;
    } else if (record.attempt.empty()) {
      ++count;
    }
  }
  return count;
}

}  // namespace

std::string_view lessonStateName(LessonState state) {
  switch (state) {
    case LessonState::NotYet:
      return "not yet";
    case LessonState::Done:
      return "done";
    case LessonState::Passed:
      return "passed";
  }
  return "";
}

CriterionId mainCriterion(ExerciseType type) {
  return exerciseTypeSpec(type).mainCriterion;
}

std::string_view mainCriterionName(ExerciseType type) {
  return criterionSpec(mainCriterion(type)).storedName;
}

std::optional<ExerciseType> reviewType(const std::vector<AttemptSummary>& records) {
  std::vector<const AttemptSummary*> window;
  for (auto record = records.rbegin(); record != records.rend() && window.size() < kReviewWindow;
       ++record) {
    if (!isPractice(*record)) window.push_back(&*record);
  }
  struct Failures {
    int count = 0;
    std::size_t age = 0;  // how many attempts ago the type last failed
  };
  std::map<ExerciseType, Failures> failures;
  for (std::size_t age = 0; age < window.size(); ++age) {
    const AttemptSummary& record = *window[age];
    const std::optional<ExerciseType> type = record.type;
    if (!type || record.overall == overallName(Overall::Abandoned)) continue;
    const int failed = record.gradedFailures;
    if (failed == 0) continue;
    Failures& of = failures[*type];
    if (of.count == 0) of.age = age;
    of.count += failed;
  }
  std::optional<ExerciseType> most;
  for (const auto& [type, of] : failures) {
    const Failures* best = most ? &failures.at(*most) : nullptr;
    if (!best || of.count > best->count || (of.count == best->count && of.age < best->age))
      most = type;
  }
  return most;
}

AttemptSummary summarizeAttempt(const ResultRecord& record) {
  AttemptSummary summary{record.code,      record.standard, record.overall, record.attempt,
                         record.flightLog, std::nullopt,    std::nullopt,   0};
  summary.headingReadoutUsed = record.headingReadoutUsed;
  summary.changedByInstructor = record.changedByInstructor();
  const ParsedExercise parsed = parseExerciseCode(record.code);
  if (parsed.exercise) summary.type = parsed.exercise->type;
  bool mainFound = false;
  for (const ResultCriterion& criterion : record.criteria) {
    if (summary.type && !mainFound && criterion.id == mainCriterion(*summary.type)) {
      summary.mainValue = criterion.value;
      mainFound = true;
    }
    if (criterion.role == roleName(Role::Graded) && !criterion.passed) ++summary.gradedFailures;
  }
  return summary;
}

void ResultsHistory::refresh() {
  bool changed = false;
  const GrowingFileReader::Status status = reader_.readNew(
      [&](std::string_view line) {
        changed = true;
        const ParsedResultLine parsed = parseResultLine(line);
        if (parsed.record) {
          attempts_.push_back(summarizeAttempt(*parsed.record));
        } else if (parsed.drill) {
          // A round this version cannot read (a drill it does not know) is passed over.
          if (const auto round = drillRecordOf(line))
            for (DrillProgress& drill : drills_)
              if (drill.kind == round->kind) addRound(drill, *round);
        } else {
          ++damagedLines_;
        }
      },
      [&] {
        changed = true;
        attempts_.clear();
        drills_ = drillsProgress({});
        damagedLines_ = 0;
      });
  readError_ = status.error;
  if (changed) ++changes_;
}

LessonState drillLessonState(const std::vector<DrillProgress>& drills) {
  if (std::all_of(drills.begin(), drills.end(), drillPassed)) return LessonState::Passed;
  if (std::all_of(drills.begin(), drills.end(),
                  [](const DrillProgress& drill) { return drill.answers > 0; }))
    return LessonState::Done;
  return LessonState::NotYet;
}

std::string ResultsHistory::warning() const {
  const std::string file = reader_.path().string();
  if (!readError_.empty()) return file + " cannot be read: " + readError_;
  const int skipped = damagedLines_ + (reader_.endsInsideLine() ? 1 : 0);
  if (skipped == 0) return {};
  return file + ": " + std::to_string(skipped) +
         (skipped == 1 ? " damaged line skipped" : " damaged lines skipped");
}

Progress bookProgress(const Book& book, const std::vector<ResultRecord>& records) {
  std::vector<AttemptSummary> attempts;
  attempts.reserve(records.size());
  for (const ResultRecord& record : records)
    attempts.push_back(summarizeAttempt(record));
  return bookProgress(book, attempts);
}

Progress bookProgress(const Book& book, const std::vector<AttemptSummary>& records) {
  Progress progress;
  for (const Lesson& lesson : book.lessons) {
    LessonProgress of;
    of.lesson = &lesson;
    for (const BookExercise& exercise : lesson.exercises) {
      of.exercises.push_back(exerciseProgress(exercise, records));
      if (!progress.next && !of.exercises.back().advanced) progress.next = &exercise;
    }
    of.state = lessonState(of);
    progress.lessons.push_back(std::move(of));
  }
  const std::optional<ExerciseType> review = reviewType(records);
  if (review && (attemptsSinceReview(records) >= 2 || !progress.next)) {
    progress.offer = Offer{reviewCode(*review, records), true, nullptr};
  } else if (progress.next) {
    progress.offer = Offer{progress.next->code, false, progress.next};
  }
  return progress;
}

}  // namespace norvane::grading
