// The debrief's second page: a strip chart of the deviation against time for each tracked
// course, with the tolerance band shaded and the moment of being established marked; the hold
// leg by leg with its times; and a line of coaching for each failed criterion, in the book's
// words.
#pragma once

#include "grading/book.h"
#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "grading/track.h"
#include "sim/run.h"

namespace norvane::training {

// Draws the page over the whole screen; the caller waits for the key.
void drawDebriefDetails(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                        const grading::Track& track, const grading::Grade& grade,
                        const grading::Book& book);

}  // namespace norvane::training
