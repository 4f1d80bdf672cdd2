#include "grading/approach_arrival.h"

#include "grading/code_fields.h"

namespace norvane::grading {
namespace {

// The vectors join the final course at this angle (outside a glideslope's intercept), after
// this long a leg on the heading given.
constexpr double kVectorAngle = 30;
constexpr double kVectorLegNm = 4;

}  // namespace

double placeVectorsArrival(Exercise& exercise, SeededDraws& draws, Position threshold) {
  ApproachTask& task = exercise.approach;
  const double side = draws.coin() ? 1.0 : -1.0;
  task.vectorHeading = displayDegrees(task.course + side * kVectorAngle);
  const Position join = moved(threshold, task.course + 180.0, kVectorsJoinNm);
  exercise.startPlace = moved(join, task.vectorHeading + 180.0, kVectorLegNm);
  exercise.startHeading = task.vectorHeading;
  exercise.startAltitude = kInterceptAltitudeFeet;
  return kVectorLegNm;
}

std::string vectorsClearance(const Exercise& exercise, const std::string& finalCourseName) {
  return "Fly heading " + degrees3(exercise.approach.vectorHeading) + ", maintain " +
         feetText(kInterceptAltitudeFeet) + " until established on the " + finalCourseName;
}

std::string feetText(double altitude) {
  return std::to_string(static_cast<int>(altitude)) + " ft";
}

}  // namespace norvane::grading
