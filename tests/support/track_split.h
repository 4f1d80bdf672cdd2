// A flown track split where one pilot hands the controls to another, as a take-over is graded.
#pragma once

#include <utility>

#include "grading/track.h"

namespace norvane::test_support {

// The flight split at `handOver` seconds: the part before, and the part after with its times
// counting from the hand-over (the sample at the hand-over itself in both).
inline std::pair<grading::Track, grading::Track> splitAt(const grading::Track& flight,
                                                         double handOver) {
  grading::Track before;
  grading::Track after;
  for (grading::TrackSample sample : flight.samples) {
    if (sample.time <= handOver) before.samples.push_back(sample);
    if (sample.time >= handOver) {
      sample.time -= handOver;
      after.samples.push_back(sample);
    }
  }
  return {before, after};
}

}  // namespace norvane::test_support
