// Orientation: find the radial the aircraft is on, then fly to the station.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kOrientationType;

}  // namespace norvane::grading
