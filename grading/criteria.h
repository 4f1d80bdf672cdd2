// Building criteria from the tables: the name and role from the criterion's row, the limit, its
// unit and source from the standards' row, and the texts the same way for every exercise.
#pragma once

#include <optional>
#include <string>

#include "grading/criterion_table.h"
#include "grading/grade.h"
#include "grading/standards.h"

namespace norvane::grading {

// "7.5", "10", "0.25": as few decimals as the number needs, at most two.
std::string shortNumber(double value);

// A criterion with the name, role and source its tables give, its value and limit still to
// be said; `source` is the source of the number judged.
Criterion criterionOf(CriterionId id, Standard standard, Source source);

// A criterion met when `value` is at most the row's value. `missing` says why there is no
// value ("never established"); a missing value fails. Values are judged as they are shown (the
// value to a tenth, the limit to a hundredth): one that reads as the limit meets it, one a tenth
// over does not.
Criterion atMost(CriterionId id, Standard standard, std::optional<double> value,
                 std::string missing, const StandardsRow& row);
Criterion atLeast(CriterionId id, Standard standard, std::optional<double> value,
                  std::string missing, const StandardsRow& row);
// Met when `value` lies within the row's value of `centre`.
Criterion near(CriterionId id, Standard standard, std::optional<double> value, std::string missing,
               double centre, const StandardsRow& row);
// Met when `value` lies between the two rows' values.
Criterion between(CriterionId id, Standard standard, std::optional<double> value,
                  std::string missing, const StandardsRow& least, const StandardsRow& most);

}  // namespace norvane::grading
