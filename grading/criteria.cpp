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

// A value is judged as it is shown, to a tenth: one that reads as the limit meets it.
double shown(double value) {
  return std::round(value * 10.0) / 10.0;
}
constexpr double kSlack = 1e-9;

Criterion made(std::string name, std::optional<double> value, std::string missing,
               const StandardsRow& row, std::string limitText, bool passed) {
  Criterion criterion;
  criterion.name = std::move(name);
  criterion.value = value;
  criterion.valueText = value ? oneDecimal(*value) : std::move(missing);
  criterion.limitText = std::move(limitText);
  criterion.unit = std::string(row.unit);
  criterion.source = row.source;
  criterion.role = roleOf(row.source);
  criterion.passed = value && passed;
  return criterion;
}

}  // namespace

Role roleOf(Source source) {
  switch (source) {
    case Source::Trainer:
      return Role::TrainersOwn;
    case Source::IcaoProcedures:
      return Role::Advisory;
    case Source::FaaAcs:
    case Source::FaaPts:
    case Source::EasaSkillTest:
      break;
  }
  return Role::Graded;
}

Source standardSource(Standard standard) {
  return standard == Standard::Faa ? Source::FaaAcs : Source::EasaSkillTest;
}

std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  while (number.back() == '0')
    number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

Criterion atMost(std::string name, std::optional<double> value, std::string missing,
                 const StandardsRow& row) {
  return made(std::move(name), value, std::move(missing), row, "at most " + shortNumber(row.value),
              value && shown(*value) <= row.value + kSlack);
}

Criterion atLeast(std::string name, std::optional<double> value, std::string missing,
                  const StandardsRow& row) {
  return made(std::move(name), value, std::move(missing), row, "at least " + shortNumber(row.value),
              value && shown(*value) >= row.value - kSlack);
}

Criterion near(std::string name, std::optional<double> value, std::string missing, double centre,
               const StandardsRow& row) {
  return made(std::move(name), value, std::move(missing), row,
              oneDecimal(centre) + " +/- " + shortNumber(row.value),
              value && std::abs(shown(*value) - shown(centre)) <= row.value + kSlack);
}

Criterion between(std::string name, std::optional<double> value, std::string missing,
                  const StandardsRow& least, const StandardsRow& most) {
  return made(
      std::move(name), value, std::move(missing), least,
      shortNumber(least.value) + " to " + shortNumber(most.value),
      value && shown(*value) >= least.value - kSlack && shown(*value) <= most.value + kSlack);
}

}  // namespace norvane::grading
