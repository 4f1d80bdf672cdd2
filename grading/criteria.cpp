/*
 * Turns a measured value and a standards row into a Criterion with its display texts and verdict.
 * The judging functions compare rounded integers and hand the outcome to made, which takes name,
 * source and role from criterionOf and then fills in the value, texts and unit. No state is kept
 * between calls.
 */
#include "grading/criteria.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace norvane::grading {
namespace {

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A value as it is shown, to a tenth, and a limit as it is shown, to a hundredth; both in
// hundredths, so the comparison is of the very numbers the debrief prints.
long long shownValue(double value) {
  // A value of 7.54 becomes 75 tenths and then 750, which meets a limit of 7.5 (also 750); 7.56
  // becomes 760 and fails it.
  return 10 * std::llround(value * 10.0);
}
long long shownLimit(double limit) {
  return std::llround(limit * 100.0);
}

Criterion made(CriterionId id, Standard standard, std::optional<double> value, std::string missing,
               const StandardsRow& row, std::string limitText, bool passed) {
  Criterion criterion = criterionOf(id, standard, row.source);
  criterion.value = value;
  criterion.valueText = value ? oneDecimal(*value) : std::move(missing);
  criterion.limitText = std::move(limitText);
  criterion.unit = std::string(row.unit);
  // An absent value fails here whatever the comparison said.
  criterion.passed = value && passed;
  return criterion;
}

}  // namespace

std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  // "%.2f" writes a point for any finite number, so the loop stops there at the latest and the
  // zeros of a whole number survive: "10.00" becomes "10." and then "10".
  while (number.back() == '0')
    number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

Criterion criterionOf(CriterionId id, Standard standard, Source source) {
  const CriterionSpec& spec = criterionSpec(id);
  Criterion criterion;
  criterion.id = id;
  criterion.name = std::string(spec.storedName);
  criterion.source = source;
  criterion.role = spec.roleUnder(standard);
  return criterion;
}

Criterion atMost(CriterionId id, Standard standard, std::optional<double> value,
                 std::string missing, const StandardsRow& row) {
  return made(id, standard, value, std::move(missing), row, "at most " + shortNumber(row.value),
              value && shownValue(*value) <= shownLimit(row.value));
}

Criterion atLeast(CriterionId id, Standard standard, std::optional<double> value,
                  std::string missing, const StandardsRow& row) {
  return made(id, standard, value, std::move(missing), row, "at least " + shortNumber(row.value),
              value && shownValue(*value) >= shownLimit(row.value));
}

Criterion near(CriterionId id, Standard standard, std::optional<double> value, std::string missing,
               double centre, const StandardsRow& row) {
  // The centre is rounded to a tenth like the value: 63.04 and 68.04 differ by 500, within a row
  // value of 5. The subtraction does not wrap at 360.
  return made(
      id, standard, value, std::move(missing), row,
      oneDecimal(centre) + " +/- " + shortNumber(row.value),
      value && std::llabs(shownValue(*value) - shownValue(centre)) <= shownLimit(row.value));
}

Criterion between(CriterionId id, Standard standard, std::optional<double> value,
                  std::string missing, const StandardsRow& least, const StandardsRow& most) {
  // Both ends count as met. Unit and source come from the least row; the other adds only its
  // number.
  return made(id, standard, value, std::move(missing), least,
              shortNumber(least.value) + " to " + shortNumber(most.value),
              value && shownValue(*value) >= shownLimit(least.value) &&
                  shownValue(*value) <= shownLimit(most.value));
}

}  // namespace norvane::grading
