// Grading a take-over: the pilot took the controls during the replay of an attempt and flew on
// from that state. The flight from the hand-over is graded as an attempt of its own, its timers
// counting from the hand-over, except the criteria of a phase that had already begun in the
// replayed flight: those were not the pilot's to fly again and are left out.
#pragma once

#include <optional>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "grading/track.h"

namespace norvane::grading {

// The event that begins the phase a criterion judges, as its row of the criterion table says;
// none for criteria that judge whatever is flown from the hand-over on (tracking, the hold's
// circuit, the arc's distance).
std::optional<EventKind> phaseBeginning(CriterionId criterion);

// The answers given in the replayed flight before the hand-over, their times counting from
// it (so before zero): the take-over keeps them, and its task (the flight to the station after
// an orientation's answer) goes on from there.
std::vector<Answer> answersBefore(const Track& before, double handOverSeconds);

// `before`: the replayed flight up to the hand-over; `after`: the flight from it, its times
// counting from the hand-over (its answers given after it; those before are kept).
Grade gradeTakeOver(const Exercise& exercise, Standard standard, const Track& before,
                    const Track& after, bool abandoned);

}  // namespace norvane::grading
