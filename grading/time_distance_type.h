// Time and distance: time a change of bearing off the wing tip and give the minutes to the station.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kTimeDistanceType;

}  // namespace norvane::grading
