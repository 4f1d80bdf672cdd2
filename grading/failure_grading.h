// A flight with an instrument failed: its failures, restorations and reports as events, each
// criterion that reads a failed instrument judged only over the flight before that instrument
// failed, the report of each failure in flight, and the navigation by the aids that remain.
#pragma once

#include "grading/assessment.h"
#include "grading/event_kind.h"
#include "grading/exercise.h"
#include "grading/instrument_failures.h"
#include "grading/standards.h"
#include "grading/track.h"

namespace norvane::grading {

// The event of `instrument` failing (`failed`) or working again.
EventKind failureEventKind(Instrument instrument, bool failed);

// The instrument a criterion is flown by in `exercise`, if one.
std::optional<Instrument> instrumentJudged(CriterionId id, const Exercise& exercise);

// Adds to `assessment` what the track's failures change; a track without any is left as it is.
void judgeFailures(const Exercise& exercise, Standard standard, const Track& track,
                   Assessment& assessment);

}  // namespace norvane::grading
