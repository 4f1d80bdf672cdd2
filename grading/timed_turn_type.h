// A timed turn: the heading indicator has failed, and the pilot turns at standard rate by the
// clock from the heading flown to the one cleared, judged on the heading reached.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kTimedTurnType;

// The degrees of the turn cleared, 1 to 359, the way the task says.
double turnToFly(const Exercise& exercise);

}  // namespace norvane::grading
