// The instruments failed in one flight of the trainer, and how a failure comes about: by the
// exercise's schedule, or by the instructor's keys F4 to F7 during the flight. The heading
// indicator stops where it was when it failed (the RMI's card with it); the VOR shows its OFF
// flag, the ADF's needle parks with NO NDB, the DME shows dashes. The pilot reports a failure
// with F, which the grading times.
#pragma once

#include <cstdint>
#include <optional>

#include "grading/exercise.h"
#include "grading/instrument_failures.h"
#include "grading/track.h"

namespace norvane::training {

using grading::Instrument;

struct InstrumentFailures {
  grading::FailedInstruments failed;
  double heldHeading = 0;     // degrees true: where the heading indicator's card stopped
  int reports = 0;            // the pilot's reports of a failure (F)
  int instructorChanges = 0;  // failures and restorations by the instructor's keys
  friend bool operator==(const InstrumentFailures&, const InstrumentFailures&) = default;
};

// The ADF's needle when its receiver has failed: parked on the right wing tip.
inline constexpr int kParkedAdfNeedle = 90;

// The report key: a letter the flight uses for nothing else.
inline constexpr std::uint8_t kReportFailureKey = 'F';

// Fails or restores `instrument`; `heading` is the aircraft's then, where a failing heading
// indicator stops.
void setFailed(InstrumentFailures& failures, Instrument instrument, bool failed, double heading);

// An instructor's key: the instrument fails when it works and works again when failed.
void toggleByInstructor(InstrumentFailures& failures, Instrument instrument, double heading);

// Whether an instructor's key changed the flight's instruments: the attempt is then the
// instructor's as much as the pilot's.
bool changedByInstructor(const InstrumentFailures& failures);

// The instrument an instructor's function key fails and restores (F4 the VOR, F5 the ADF, F6
// the DME, F7 the heading indicator), by its scan code.
std::optional<Instrument> instructorKeyInstrument(std::uint8_t scan);

// The heading the heading indicator shows: the aircraft's, or where it stopped.
double headingShown(const InstrumentFailures& failures, double heading);

// The failures of the exercise's start.
InstrumentFailures failuresAtStart(const grading::Exercise& exercise, double startHeading);

// The failures the exercise schedules for the pass it has just reached (`passes` since the
// start), failing as the code says.
void applyScheduledFailures(const grading::Exercise& exercise, std::int64_t passes, double heading,
                            InstrumentFailures& failures);

// What changed from `before` to `after` at `time`, added to the track's failures and reports.
void noteFailureChanges(const InstrumentFailures& before, const InstrumentFailures& after,
                        double time, grading::Track& track);

}  // namespace norvane::training
