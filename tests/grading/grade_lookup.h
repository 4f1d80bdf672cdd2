// Finding a criterion or an event of a grade by what it is, for the grading's tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "grading/criterion_table.h"
#include "grading/grade.h"

namespace norvane::grading {

inline Criterion criterionNamed(const Grade& grade, std::string_view name) {
  for (const Criterion& criterion : grade.criteria)
    if (criterion.name == name) return criterion;
  ADD_FAILURE() << "no criterion \"" << name << "\"";
  return {};
}

// Criterion `id` of the grade, checked to have passed or failed as `passed` says with its value
// as judged within `within` of `value`.
inline Criterion expectJudged(const Grade& grade, CriterionId id, bool passed, double value,
                              double within) {
  const Criterion criterion = criterionNamed(grade, criterionSpec(id).storedName);
  EXPECT_EQ(criterion.passed, passed) << criterion.valueText << " " << criterion.limitText;
  EXPECT_TRUE(criterion.value) << "no value judged";
  if (criterion.value) {
    EXPECT_NEAR(*criterion.value, value, within);
  }
  return criterion;
}

inline std::optional<Event> eventOf(const Grade& grade, EventKind kind) {
  for (const Event& event : grade.events)
    if (event.kind == kind) return event;
  return std::nullopt;
}

inline Exercise exerciseOf(const std::string& code) {
  const ParsedExercise parsed = parseExerciseCode(code);
  if (!parsed.exercise) ADD_FAILURE() << parsed.error;
  return parsed.exercise.value_or(Exercise{});
}

}  // namespace norvane::grading
