// Any bytes as an exercise code from the command line, and as a line of the results file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/results_file.h"
#include "grading/task_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane::grading;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParsedExercise parsed = parseExerciseCode(text);
  if (parsed.exercise) {
    // A code that reads is one the program gives back the same and can fly and grade.
    const ParsedExercise again = parseExerciseCode(exerciseCode(*parsed.exercise));
    if (!again.exercise || !(*again.exercise == *parsed.exercise)) std::abort();
    Track track;
    for (int second = 0; second < 30; ++second) {
      TrackSample sample;
      sample.time = second;
      sample.position = moved(parsed.exercise->startPlace, parsed.exercise->startHeading,
                              second * parsed.exercise->startAirspeed / 3600);
      sample.heading = parsed.exercise->startHeading;
      sample.airspeed = parsed.exercise->startAirspeed;
      sample.wind = parsed.exercise->wind.value_or(Wind{});
      sample.failed = failedAtStart(*parsed.exercise);
      track.samples.push_back(sample);
    }
    track.answers.push_back({10, 5});
    // Whatever the code schedules fails at once, is reported and works again, so what a
    // failure changes in the grading is graded too.
    for (const bool failed : {true, false})
      for (const Instrument instrument : kInstruments)
        track.failureChanges.push_back({failed ? 5.0 : 20.0, instrument, failed});
    track.failureReports.push_back(12);
    for (const Standard standard : {Standard::Faa, Standard::Easa}) {
      gradeAttempt(*parsed.exercise, standard, track, true);
      // The runner's watch says what the whole track says, at every sample as the track grows.
      const std::unique_ptr<TaskWatch> watch = watchTask(*parsed.exercise, standard);
      Track growing;
      growing.answers = track.answers;
      for (const TrackSample& sample : track.samples) {
        growing.samples.push_back(sample);
        if (watch->done(growing) != taskDone(*parsed.exercise, standard, growing)) std::abort();
      }
      exerciseArea(*parsed.exercise, standard);
    }
    clearanceText(*parsed.exercise);
  } else if (parsed.error.empty()) {
    std::abort();
  }
  // A scratch file of this process, removed after each input: the fuzzer ends by exit.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("norvane-results-fuzz-" + std::to_string(::getpid()) + ".jsonl");
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  readResults(file);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return 0;
}
