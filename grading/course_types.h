// VOR radials and NDB bearings: intercept a course to or from the station and track it, or home
// to an NDB. The two share their grammar, start geometry, grading and chart.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kVorRadialType;
extern const ExerciseTypeSpec kNdbBearingType;

}  // namespace norvane::grading
