// DME arcs: outbound on a radial, round the arc the shorter way, inbound on the final radial.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kDmeArcType;

}  // namespace norvane::grading
