// Whether an exercise's task is done, asked again and again as its flight goes on. A type that
// can carry what it found forward (when the aircraft became established, whether it passed the
// station) looks only at the samples added since it was last asked, so the question costs the
// same in the second hour as in the first minute; any other type is assessed on its whole track,
// which gives the same answer at a cost that grows with the flight.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "grading/exercise.h"
#include "grading/standards.h"
#include "grading/track.h"

namespace norvane::grading {

class TaskWatch {
 public:
  virtual ~TaskWatch() = default;
  // The answer of `taskDone` on `track`, which holds every sample and answer it held when last
  // asked, in the same order, and any number after them.
  virtual bool done(const Track& track) = 0;
  // Whether it answers by assessing the whole track each time, at a cost that grows.
  virtual bool followsWholeTrack() const { return false; }
};

// The type's own watch when its descriptor gives one, else the whole track's assessment.
std::unique_ptr<TaskWatch> watchTask(const Exercise& exercise, Standard standard);

// The whole track's assessment each time it is asked: for the exercises of a type whose own
// watch does not follow them.
std::unique_ptr<TaskWatch> watchWholeTrack(const Exercise& exercise, Standard standard);

// A watch that looks at each sample once, in the track's order, and answers from what it kept:
// what a type's own watch is built on.
class SampleTaskWatch : public TaskWatch {
 public:
  bool done(const Track& track) final;

 protected:
  // Sample `index` of `samples`, after every sample before it.
  virtual void look(const std::vector<TrackSample>& samples, std::size_t index) = 0;
  // Whether the task is done, from the samples looked at and the track's answers.
  virtual bool doneSoFar(const Track& track) const = 0;

 private:
  std::size_t next_ = 0;  // the first sample not yet looked at
};

}  // namespace norvane::grading
