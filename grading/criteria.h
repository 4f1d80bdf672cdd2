// Building criteria from the standards table: the limit, its unit and source come from the
// table's row, the role from the source, and the texts the same way for every exercise.
#pragma once

#include <optional>
#include <string>

#include "grading/grade.h"
#include "grading/standards.h"

namespace norvane::grading {

// Graded when the number is the standard's, advisory for the procedure rules, else the
// trainer's own.
Role roleOf(Source source);

// The source of the chosen standard itself, for criteria whose limit is its wording.
Source standardSource(Standard standard);

// "7.5", "10", "0.25": as few decimals as the number needs, at most two.
std::string shortNumber(double value);

// A criterion met when `value` is at most the row's value. `missing` says why there is no
// value ("never established"); a missing value fails. Values are judged as they are shown, to
// a tenth.
Criterion atMost(std::string name, std::optional<double> value, std::string missing,
                 const StandardsRow& row);
Criterion atLeast(std::string name, std::optional<double> value, std::string missing,
                  const StandardsRow& row);
// Met when `value` lies within the row's value of `centre`.
Criterion near(std::string name, std::optional<double> value, std::string missing, double centre,
               const StandardsRow& row);
// Met when `value` lies between the two rows' values.
Criterion between(std::string name, std::optional<double> value, std::string missing,
                  const StandardsRow& least, const StandardsRow& most);

}  // namespace norvane::grading
