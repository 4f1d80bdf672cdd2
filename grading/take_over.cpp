/*
 * Grades the flight after the hand-over as an attempt of its own, then takes out what the replayed
 * flight had already begun. The replayed track is graded first, only for the events it produced,
 * and those decide which criteria are erased from the second grade. Erasing can remove a failed
 * criterion, so the overall result is worked out again from what remains, unless the attempt was
 * abandoned.
 */
#include "grading/take_over.h"

#include <algorithm>
#include <limits>

namespace norvane::grading {

std::optional<EventKind> phaseBeginning(CriterionId criterion) {
  return criterionSpec(criterion).phase;
}

std::vector<Answer> answersBefore(const Track& before, double handOverSeconds) {
  // Those before a reposition were of a task begun afresh since.
  const double from =
      lastRepositionTime(before.instructorChanges).value_or(std::numeric_limits<double>::lowest());
  std::vector<Answer> answers;
  // With the hand-over at 120 s, an answer at 90 s is kept as -30 s; had a reposition come at 100
  // s, it would be dropped.
  for (const Answer& answer : before.answers)
    if (answer.time <= handOverSeconds && answer.time >= from)
      answers.push_back({answer.time - handOverSeconds, answer.value});
  return answers;
}

Grade gradeTakeOver(const Exercise& exercise, Standard standard, const Track& before,
                    const Track& after, bool abandoned) {
  // A reposition after the hand-over starts the task afresh: nothing of the replayed flight's
  // phases is left to leave out.
  if (lastRepositionTime(after.instructorChanges))
    return gradeAttempt(exercise, standard, after, abandoned);
  const Grade replayed = gradeAttempt(exercise, standard, before, false);
  const auto begun = [&](EventKind kind) {
    return std::any_of(replayed.events.begin(), replayed.events.end(),
                       [&](const Event& event) { return event.kind == kind; });
  };
  Track flown = after;
  const double handOver = before.samples.empty() ? 0.0 : before.samples.back().time;
  const std::vector<Answer> kept = answersBefore(before, handOver);
  // The kept answers lie at or before zero, so they go in front to keep the list in time order.
  flown.answers.insert(flown.answers.begin(), kept.begin(), kept.end());
  Grade grade = gradeAttempt(exercise, standard, flown, abandoned);
  std::erase_if(grade.criteria, [&](const Criterion& criterion) {
    const std::optional<EventKind> phase = phaseBeginning(criterion.id);
    return phase && begun(*phase);
  });
  if (grade.overall != Overall::Abandoned) {
    const bool allGradedPassed =
        std::all_of(grade.criteria.begin(), grade.criteria.end(),
                    [](const Criterion& c) { return c.role != Role::Graded || c.passed; });
    grade.overall = allGradedPassed ? Overall::Passed : Overall::Failed;
  }
  return grade;
}

}  // namespace norvane::grading
