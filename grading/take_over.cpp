#include "grading/take_over.h"

#include <algorithm>
#include <array>
#include <utility>

namespace norvane::grading {

std::optional<EventKind> phaseBeginning(std::string_view criterionName) {
  static constexpr std::array<std::pair<std::string_view, EventKind>, 10> kPhases{{
      {"Intercept angle", EventKind::Established},
      {"Overshoot", EventKind::Established},
      {"Time to establish", EventKind::Established},
      {"Entry (recommended for the arrival)", EventKind::EntryBegan},
      {"Lead onto the arc", EventKind::ArcTurn},
      {"Lead radial onto the final course", EventKind::FinalTurn},
      {"Radial found: error", EventKind::Answered},
      {"Time to find the radial", EventKind::Answered},
      {"Minutes to the station", EventKind::Answered},
      {"Heading held while timing", EventKind::Answered},
  }};
  for (const auto& [name, kind] : kPhases)
    if (name == criterionName) return kind;
  return std::nullopt;
}

Grade gradeTakeOver(const Exercise& exercise, Standard standard, const Track& before,
                    const Track& after, bool abandoned) {
  const Grade replayed = gradeAttempt(exercise, standard, before, false);
  const auto begun = [&](EventKind kind) {
    return std::any_of(replayed.events.begin(), replayed.events.end(),
                       [&](const Event& event) { return event.kind == kind; });
  };
  Grade grade = gradeAttempt(exercise, standard, after, abandoned);
  std::erase_if(grade.criteria, [&](const Criterion& criterion) {
    const std::optional<EventKind> phase = phaseBeginning(criterion.name);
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
