// Any bytes as a book of exercises and as a flight log: each reads or is refused with a
// message, never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "grading/book.h"
#include "training/flight_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const grading::ParsedBook book = grading::parseBook(text, "f");
  if (book.book) {
    // Every exercise of a book that reads is a code the trainer can fly.
    for (const grading::BookExercise* exercise : grading::bookExercises(*book.book))
      if (!grading::parseExerciseCode(exercise->code).exercise) std::abort();
  } else if (book.error.rfind("f:", 0) != 0) {
    std::abort();
  }

  const training::ParsedFlightLog log = training::parseFlightLog(text);
  if (log.log) {
    // A log that reads replays every pass, and writes itself back the same.
    for (const std::int64_t pass : {std::int64_t{0}, log.log->lastPass / 2, log.log->lastPass})
      training::stateAtPass(*log.log, pass);
    training::logTrack(*log.log);
    const training::ParsedFlightLog again =
        training::parseFlightLog(training::flightLogText(*log.log));
    if (!again.log || again.log->states.size() != log.log->states.size()) std::abort();
  } else if (log.error.empty()) {
    std::abort();
  }
  return 0;
}
