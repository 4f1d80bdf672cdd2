/*
 * Answers small questions about an exercise already built: its type's name, its station, its
 * course and which way its arc runs.
 */
#include "grading/exercise.h"

#include <stdexcept>

#include "grading/exercise_type.h"

namespace norvane::grading {

std::string_view exerciseTypeName(ExerciseType type) {
  return exerciseTypeSpec(type).name;
}

// The signed difference takes the shorter way across north: 350 to 080 is clockwise.
bool ArcTask::clockwise() const {
  return angleDifference(finalRadial, startRadial) > 0;
}

const Station& taskStation(const Exercise& exercise) {
  if (exercise.stations.empty()) throw std::logic_error("an exercise without its station");
  return exercise.stations.front();
}

double trackedCourse(const Exercise& exercise) {
  const CourseTask& task = exercise.course;
  if (exercise.type == ExerciseType::VorRadial && task.sense == CourseSense::To)
    return normalizeDegrees(task.radial + 180.0);
  return normalizeDegrees(task.radial);
}

}  // namespace norvane::grading
