/*
 * Names the instruments, packs the failed ones into bits, and gathers the failures an exercise
 * flies with. failedAtStart filters the list scheduledFailures builds, so a rule added there
 * reaches both.
 */
#include "grading/instrument_failures.h"

#include "grading/exercise.h"

namespace norvane::grading {

std::string_view instrumentName(Instrument instrument) {
  switch (instrument) {
    case Instrument::Vor:
      return "VOR";
    case Instrument::Adf:
      return "ADF";
    case Instrument::Dme:
      return "DME";
    case Instrument::HeadingIndicator:
      return "heading indicator";
  }
  return "";
}

std::string_view instrumentCodeWord(Instrument instrument) {
  return instrument == Instrument::HeadingIndicator ? "HDG" : instrumentName(instrument);
}

void FailedInstruments::set(Instrument instrument, bool failed) {
  if (failed) {
    bits_ = static_cast<std::uint8_t>(bits_ | bitOf(instrument));
  } else {
    bits_ = static_cast<std::uint8_t>(bits_ & ~bitOf(instrument));
  }
}

std::optional<FailedInstruments> FailedInstruments::fromBits(long long bits) {
  // Four instruments give 15 as the largest value, so 16 and -1 are refused. The check precedes
  // the narrowing to eight bits, where 256 would otherwise become 0.
  constexpr long long kAll = (1LL << kInstruments.size()) - 1;
  if (bits < 0 || bits > kAll) return std::nullopt;
  FailedInstruments failed;
  failed.bits_ = static_cast<std::uint8_t>(bits);
  return failed;
}

std::vector<ScheduledFailure> scheduledFailures(const Exercise& exercise) {
  std::vector<ScheduledFailure> failures;
  // If the code's own option also names the heading indicator, both entries stay in the list.
  if (exercise.type == ExerciseType::TimedTurn)
    failures.push_back({Instrument::HeadingIndicator, 0});
  if (exercise.failure) failures.push_back(*exercise.failure);
  return failures;
}

FailedInstruments failedAtStart(const Exercise& exercise) {
  FailedInstruments failed;
  // Only failures at second 0 count. Setting the same instrument twice leaves its bit set, so
  // duplicates do no harm.
  for (const ScheduledFailure& failure : scheduledFailures(exercise))
    if (failure.atSecond == 0) failed.set(failure.instrument, true);
  return failed;
}

}  // namespace norvane::grading
