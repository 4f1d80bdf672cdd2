// Holds: arrive on a heading, fly the entry the arrival calls for and one circuit.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kHoldType;

// The arrival a hold's code calls for, as the sector of its heading at the fix.
HoldArrival arrivalKind(const HoldTask& hold);

}  // namespace norvane::grading
