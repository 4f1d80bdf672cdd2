#include "grading/exercise_type.h"

#include <array>
#include <stdexcept>

#include "grading/altitude_type.h"
#include "grading/arc_type.h"
#include "grading/course_types.h"
#include "grading/hold_type.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"
#include "grading/orientation_type.h"
#include "grading/time_distance_type.h"
#include "grading/timed_turn_type.h"

namespace norvane::grading {
namespace {

// The menu's order; a type's row here and its enumerator are all that name it outside its files.
constexpr auto kTypes = std::to_array<const ExerciseTypeSpec*>({
    &kVorRadialType,
    &kNdbBearingType,
    &kHoldType,
    &kDmeArcType,
    &kOrientationType,
    &kTimeDistanceType,
    &kIlsApproachType,
    &kAltitudeType,
    &kTimedTurnType,
    &kNonPrecisionApproachType,
});

}  // namespace

std::span<const ExerciseTypeSpec* const> exerciseTypes() {
  return kTypes;
}

const ExerciseTypeSpec& exerciseTypeSpec(ExerciseType type) {
  for (const ExerciseTypeSpec* spec : kTypes)
    if (spec->type == type) return *spec;
  throw std::logic_error("an exercise type without a row in its table");
}

}  // namespace norvane::grading
