// The flight log: the trainer's whole state at every pass of an attempt, kept in memory during
// the flight and saved beside the results, so any attempt can be replayed exactly and taken
// over from any pass. The log holds a state only where the pass differs from a pass flown with
// no input (and every ten flight seconds); the passes between are flown again by freePass,
// which gives them back bit for bit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/track.h"
#include "platform/durable_files.h"
#include "training/trainer_state.h"

namespace norvane::training {

// Every field equal, doubles bit for bit.
bool sameState(const TrainerState& a, const TrainerState& b);

// One pass of the world with no key, stick or pause: a gradual wind change goes on, the
// aircraft moves, the pass and a running stopwatch count on. The runner flies its passes by it.
void freePass(TrainerState& state);

inline constexpr std::int64_t kLogKeyframePasses = 10 * kPassesPerSecond;

struct FlightLog {
  std::string code;
  std::string standard;
  std::vector<TrainerState> states;      // in pass order, the first at the start of the flight
  std::int64_t lastPass = 0;             // the flight's last pass
  std::vector<grading::Answer> answers;  // the pilot's answers, as the track has them
  std::vector<grading::InstructorChange> instructorChanges;  // as the track has them
};

// The grading's sample of a state.
grading::TrackSample trackSample(const TrainerState& state);

// The track the runner recorded, from the log: a sample every flight second, at each
// reposition and at the end, with the failures, restorations and reports of the instruments.
grading::Track logTrack(const FlightLog& log);

// The failures, restorations and reports the log's states hold, added to `track`.
void noteLoggedFailures(const FlightLog& log, grading::Track& track);

// Builds the log pass by pass; several states of one pass (keys while paused) keep the last.
class FlightLogger {
 public:
  FlightLogger(std::string code, std::string standard);
  void record(const TrainerState& state);
  const FlightLog& log() const { return log_; }

 private:
  FlightLog log_;
  TrainerState last_;
};

// The state at the end of `pass` (clamped to the flight); the log must hold a state.
TrainerState stateAtPass(const FlightLog& log, std::int64_t pass);

// The log as text: doubles in hexadecimal, so they read back exactly.
std::string flightLogText(const FlightLog& log);

struct ParsedFlightLog {
  std::optional<FlightLog> log;
  std::string error;
};
ParsedFlightLog parseFlightLog(std::string_view text);

// The folder of the logs in the user's data folder.
std::filesystem::path flightLogFolder(const std::filesystem::path& dataFolder);

// Saves the log whole (the complete file or none after a power cut) under a name of its own
// in flightLogFolder, one that no other attempt takes, not even another trainer's at the same
// second; `name` is that name, unless the log was not kept (with `error`).
Kept saveFlightLog(const std::filesystem::path& dataFolder, const FlightLog& log,
                   std::string_view time, std::string& name, std::string& error);

// Reads the log a results line names. Only a plain file name inside flightLogFolder is read,
// never a path the line could point elsewhere with.
ParsedFlightLog loadFlightLog(const std::filesystem::path& dataFolder, std::string_view name);

}  // namespace norvane::training
