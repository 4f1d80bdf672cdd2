#include "grading/task_watch.h"

#include <optional>

#include "grading/exercise_type.h"
#include "grading/grade.h"
#include "grading/instructor_change.h"

namespace norvane::grading {
namespace {

class WholeTrackWatch final : public TaskWatch {
 public:
  WholeTrackWatch(const Exercise& exercise, Standard standard)
      : exercise_(exercise), standard_(standard) {}
  bool done(const Track& track) override { return taskDone(exercise_, standard_, track); }
  bool followsWholeTrack() const override { return true; }

 private:
  Exercise exercise_;
  Standard standard_;
};

using WatchMaker = decltype(ExerciseTypeSpec::watchTask);

// A type's own watch asked of the phase after the last reposition, as the whole track's
// assessment judges it: a reposition begins the task afresh from the new place, so a fresh watch
// is fed the phase's samples, their times counted from the reposition.
class PhasedWatch final : public TaskWatch {
 public:
  PhasedWatch(const Exercise& exercise, Standard standard, WatchMaker make)
      : exercise_(exercise), standard_(standard), make_(make), watch_(make(exercise, standard)) {}

  bool done(const Track& track) override {
    const std::optional<double> from = lastRepositionTime(track.instructorChanges);
    if (!from) return watch_->done(track);
    if (from != phaseStart_) {
      phaseStart_ = from;
      watch_ = make_(exercise_, standard_);
      phase_ = phaseFrom(track, *from);
      copied_ = track.samples.size();
    }
    for (; copied_ < track.samples.size(); ++copied_) {
      phase_.samples.push_back(track.samples[copied_]);
      phase_.samples.back().time -= *from;
    }
    phase_.answers.clear();
    for (const Answer& answer : track.answers)
      if (answer.time >= *from) phase_.answers.push_back({answer.time - *from, answer.value});
    return watch_->done(phase_);
  }
  bool followsWholeTrack() const override { return watch_->followsWholeTrack(); }

 private:
  Exercise exercise_;
  Standard standard_;
  WatchMaker make_;
  std::unique_ptr<TaskWatch> watch_;
  std::optional<double> phaseStart_;  // flight seconds of the reposition `phase_` begins at
  Track phase_;
  std::size_t copied_ = 0;  // samples of the whole track copied into `phase_`
};

}  // namespace

bool SampleTaskWatch::done(const Track& track) {
  for (; next_ < track.samples.size(); ++next_)
    look(track.samples, next_);
  return !track.samples.empty() && doneSoFar(track);
}

std::unique_ptr<TaskWatch> watchWholeTrack(const Exercise& exercise, Standard standard) {
  return std::make_unique<WholeTrackWatch>(exercise, standard);
}

std::unique_ptr<TaskWatch> watchTask(const Exercise& exercise, Standard standard) {
  if (const auto make = exerciseTypeSpec(exercise.type).watchTask)
    return std::make_unique<PhasedWatch>(exercise, standard, make);
  return std::make_unique<WholeTrackWatch>(exercise, standard);
}

}  // namespace norvane::grading
