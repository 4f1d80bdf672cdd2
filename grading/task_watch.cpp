#include "grading/task_watch.h"

#include "grading/exercise_type.h"
#include "grading/grade.h"

namespace norvane::grading {
namespace {

class WholeTrackWatch final : public TaskWatch {
 public:
  WholeTrackWatch(const Exercise& exercise, Standard standard)
      : exercise_(exercise), standard_(standard) {}
  bool done(const Track& track) override { return taskDone(exercise_, standard_, track); }

 private:
  Exercise exercise_;
  Standard standard_;
};

}  // namespace

bool SampleTaskWatch::done(const Track& track) {
  for (; next_ < track.samples.size(); ++next_)
    look(track.samples, next_);
  return !track.samples.empty() && doneSoFar(track);
}

std::unique_ptr<TaskWatch> watchTask(const Exercise& exercise, Standard standard) {
  if (const auto watch = exerciseTypeSpec(exercise.type).watchTask)
    return watch(exercise, standard);
  return std::make_unique<WholeTrackWatch>(exercise, standard);
}

}  // namespace norvane::grading
