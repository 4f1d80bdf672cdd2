/*
 * Keeps the set of failed instruments for a flight and writes its changes to the track. The start,
 * the schedule and the instructor's keys all go through setFailed, which holds the frozen heading;
 * noteFailureChanges then compares a copy from before with the state after.
 */
#include "training/instrument_failures.h"

#include "platform/keys.h"
#include "training/flight_world.h"

namespace norvane::training {
namespace {

constexpr std::uint8_t kScanF4 = key::kScanF1 + 3;

}  // namespace

void setFailed(InstrumentFailures& failures, Instrument instrument, bool failed, double heading) {
  // The heading is taken just when the indicator goes from working to failed; failing it again
  // must not move a card that has already stopped.
  if (instrument == Instrument::HeadingIndicator && failed &&
      !failures.failed.has(Instrument::HeadingIndicator))
    failures.heldHeading = heading;
  failures.failed.set(instrument, failed);
}

void toggleByInstructor(InstrumentFailures& failures, Instrument instrument, double heading) {
  setFailed(failures, instrument, !failures.failed.has(instrument), heading);
  ++failures.instructorChanges;
}

bool changedByInstructor(const InstrumentFailures& failures) {
  return failures.instructorChanges > 0;
}

std::optional<Instrument> instructorKeyInstrument(std::uint8_t scan) {
  // The key follows the instrument's place in kInstruments, so reordering that table moves the
  // keys too.
  for (std::size_t i = 0; i < grading::kInstruments.size(); ++i)
    if (static_cast<std::size_t>(scan) == kScanF4 + i) return grading::kInstruments[i];
  return std::nullopt;
}

double headingShown(const InstrumentFailures& failures, double heading) {
  return failures.failed.has(Instrument::HeadingIndicator) ? failures.heldHeading : heading;
}

InstrumentFailures failuresAtStart(const grading::Exercise& exercise, double startHeading) {
  InstrumentFailures failures;
  for (const Instrument instrument : grading::kInstruments)
    if (grading::failedAtStart(exercise).has(instrument))
      setFailed(failures, instrument, true, startHeading);
  return failures;
}

void applyScheduledFailures(const grading::Exercise& exercise, std::int64_t passes, double heading,
                            InstrumentFailures& failures) {
  // The pass must match exactly, so this has to run on every pass: a skipped one loses its
  // failure. In return, an instrument the instructor restores is not failed again on the next
  // pass.
  for (const grading::ScheduledFailure& failure : grading::scheduledFailures(exercise))
    if (failure.atSecond > 0 && passes == std::int64_t{failure.atSecond} * kPassesPerSecond)
      setFailed(failures, failure.instrument, true, heading);
}

void noteFailureChanges(const InstrumentFailures& before, const InstrumentFailures& after,
                        double time, grading::Track& track) {
  const bool byInstructor = after.instructorChanges > before.instructorChanges;
  for (const Instrument instrument : grading::kInstruments) {
    const bool failed = after.failed.has(instrument);
    // A failure undone between the two copies leaves no entry.
    if (failed != before.failed.has(instrument))
      track.failureChanges.push_back({time, instrument, failed, byInstructor});
  }
  for (int report = before.reports; report < after.reports; ++report)
    track.failureReports.push_back(time);
}

}  // namespace norvane::training
