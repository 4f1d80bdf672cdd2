#include "training/flight_log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/durable_files.h"
#include "training/instructor_station.h"

namespace norvane::training {
namespace {

constexpr std::string_view kHeader = "norvane-flight-log 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kExtension = ".log";
constexpr double kFarthestNm = 10000;
constexpr double kHighestFeet = 100000;
constexpr int kMostStations = 100;
constexpr int kMostLogsInASecond = 10000;

// The fields every log holds, in one order, for comparing, writing and reading alike.
template <typename State, typename Visit>
constexpr void eachLevelField(State& s, Visit&& visit) {
  visit(s.passes);
  visit(s.aircraft.position.x);
  visit(s.aircraft.position.y);
  visit(s.aircraft.heading);
  visit(s.aircraft.turnRate);
  visit(s.aircraft.airspeed);
  visit(s.wind.fromDegrees);
  visit(s.wind.knots);
  visit(s.obs);
  visit(s.selectedStation);
  visit(s.omniOn);
  visit(s.mapAircraftOn);
  visit(s.mapUsed);
  visit(s.paused);
  visit(s.endRequested);
  visit(s.stopwatch.running);
  visit(s.stopwatch.passes);
  visit(s.stick.keyboardControl);
  visit(s.stick.joystickControl);
  visit(s.stick.centreX);
  visit(s.stick.centreY);
  visit(s.stick.leverCentre);
  visit(s.stick.leverShown);
}

// The fields of a flight with altitude, which follow the others on its state lines; a line
// without them (every log of an exercise flown level, and the logs written before altitude)
// reads them as level flight.
template <typename State, typename Visit>
constexpr void eachAltitudeField(State& s, Visit&& visit) {
  visit(s.altitudeFlown);
  visit(s.aircraft.altitude);
  visit(s.aircraft.verticalSpeed);
}

// The instruments' failures, which follow the others after their tag on the state lines of a
// flight that had any; a line without them (and every log written before failures) reads as a
// flight with every instrument working.
constexpr std::string_view kFailuresTag = " failures";

template <typename State, typename Visit>
constexpr void eachFailureField(State& s, Visit&& visit) {
  visit(s.failures.failed);
  visit(s.failures.heldHeading);
  visit(s.failures.reports);
  visit(s.failures.instructorChanges);
}

// What the instructor set, which follows the altitude fields on the lines of a flight the
// instructor changed (those of a level flight then carry the altitude fields too, at zero); a
// line without them reads them as never set.
template <typename State, typename Visit>
constexpr void eachInstructorField(State& s, Visit&& visit) {
  auto& wind = s.instructor.gradualWind;
  visit(wind.start.fromDegrees);
  visit(wind.start.knots);
  visit(wind.goal.fromDegrees);
  visit(wind.goal.knots);
  visit(wind.passes);
  visit(wind.done);
  visit(s.instructor.windDisplayFlipped);
}

bool instructed(const TrainerState& state) {
  return !(state.instructor == InstructorSettings{});
}

template <typename State, typename Visit>
constexpr void eachField(State& s, Visit&& visit) {
  eachLevelField(s, visit);
  eachAltitudeField(s, visit);
  eachInstructorField(s, visit);
  eachFailureField(s, visit);
}

template <typename T>
std::uint64_t bitsOf(T value) {
  if constexpr (std::is_same_v<T, grading::FailedInstruments>) {
    return static_cast<std::uint64_t>(value.bits());
  } else if constexpr (std::is_same_v<T, double>) {
    // memcpy rather than std::bit_cast, which the browser build's library lacks.
    static_assert(sizeof(double) == sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else {
    return static_cast<std::uint64_t>(value);
  }
}

constexpr std::size_t kFieldCount = [] {
  std::size_t count = 0;
  TrainerState state;
  eachField(state, [&](auto) { ++count; });
  return count;
}();

// Held in place, not on the heap: the logger compares two states in every pass.
using FieldBits = std::array<std::uint64_t, kFieldCount>;

FieldBits fieldBits(const TrainerState& state) {
  FieldBits bits{};
  // Walked by a pointer, which the stores through it cannot alias, so that it stays in a
  // register; a count of the same type as the bits would be reloaded after every field.
  std::uint64_t* next = bits.data();
  eachField(state, [&next](auto value) { *next++ = bitsOf(value); });
  return bits;
}

std::string stateLine(const TrainerState& state) {
  std::string line = "state";
  const auto write = [&](auto value) {
    char text[40];
    if constexpr (std::is_same_v<decltype(value), double>) {
      std::snprintf(text, sizeof text, " %a", value);
    } else if constexpr (std::is_same_v<decltype(value), grading::FailedInstruments>) {
      std::snprintf(text, sizeof text, " %d", value.bits());
    } else {
      std::snprintf(text, sizeof text, " %" PRId64, static_cast<std::int64_t>(value));
    }
    line += text;
  };
  eachLevelField(state, write);
  if (state.altitudeFlown || instructed(state)) eachAltitudeField(state, write);
  if (instructed(state)) eachInstructorField(state, write);
  if (state.failures != InstrumentFailures{}) {
    line += kFailuresTag;
    eachFailureField(state, write);
  }
  return line;
}

std::optional<TrainerState> stateFrom(std::string_view line) {
  if (!line.starts_with("state ")) return std::nullopt;
  std::string rest(line.substr(6));
  const char* at = rest.c_str();
  bool ok = true;
  TrainerState state;
  const auto read = [&](auto& field) {
    if (!ok) return;
    char* end = nullptr;
    errno = 0;
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, double>) {
      field = std::strtod(at, &end);
    } else if constexpr (std::is_same_v<Field, grading::FailedInstruments>) {
      const std::optional<grading::FailedInstruments> failed =
          grading::FailedInstruments::fromBits(std::strtoll(at, &end, 10));
      ok = failed.has_value();
      if (failed) field = *failed;
    } else {
      const long long value = std::strtoll(at, &end, 10);
      if constexpr (std::is_same_v<Field, bool>) {
        ok = value == 0 || value == 1;
      } else if constexpr (std::is_same_v<Field, int>) {
        ok = value >= -1000000 && value <= 1000000;
      }
      field = static_cast<Field>(value);
    }
    ok = ok && end != at && errno == 0 && (*end == ' ' || *end == '\0');
    at = end;
  };
  eachLevelField(state, read);
  const auto failuresFollow = [&] { return std::string_view(at).starts_with(kFailuresTag); };
  if (ok && *at != '\0' && !failuresFollow()) {
    eachAltitudeField(state, read);
    // Written for a flight with altitude, or at zero before the instructor's fields.
    const bool level = state.aircraft.altitude == 0 && state.aircraft.verticalSpeed == 0;
    ok = ok && (state.altitudeFlown || (level && *at != '\0' && !failuresFollow()));
  }
  if (ok && *at != '\0' && !failuresFollow()) {
    eachInstructorField(state, read);
    // Written only once the instructor set something, so a line that holds them says so.
    ok = ok && instructed(state);
  }
  if (ok && failuresFollow()) {
    at += kFailuresTag.size();
    eachFailureField(state, read);
    // Written only where something failed or was reported, so a line that holds them says so.
    ok = ok && state.failures != InstrumentFailures{};
  }
  if (!ok || *at != '\0') return std::nullopt;
  return state;
}

bool plausibleWind(const Wind& wind) {
  return std::isfinite(wind.fromDegrees) && wind.fromDegrees >= 0 && wind.fromDegrees <= 360 &&
         std::isfinite(wind.knots) && wind.knots >= 0 && wind.knots <= grading::kMostWindKnots;
}

// A change the station can have begun: one that lasts no longer than a gradual change does.
bool plausibleWindChange(const GradualWind& change) {
  const auto longest = static_cast<std::int64_t>(grading::kGradualWindSeconds * kPassesPerSecond);
  return plausibleWind(change.start) && plausibleWind(change.goal) && change.passes >= 0 &&
         change.passes <= longest && change.done >= 0 && change.done <= change.passes;
}

// What the trainer itself can have flown: finite numbers within the world's bounds, so a damaged
// or hand-made log never hands the drawing a number it cannot place.
bool plausible(const TrainerState& s) {
  const auto within = [](double value, double least, double most) {
    return std::isfinite(value) && value >= least && value <= most;
  };
  const Aircraft& a = s.aircraft;
  return within(a.position.x, -kFarthestNm, kFarthestNm) &&
         within(a.position.y, -kFarthestNm, kFarthestNm) && within(a.heading, 0, 360) &&
         within(a.turnRate, -90, 90) && within(a.airspeed, 0, 1000) &&
         within(a.altitude, -kHighestFeet, kHighestFeet) &&
         within(a.verticalSpeed, -kHighestFeet, kHighestFeet) &&
         within(s.wind.fromDegrees, 0, 360) && within(s.wind.knots, 0, 1000) &&
         within(s.obs, 0, 360) && s.selectedStation >= 0 && s.selectedStation < kMostStations &&
         s.passes >= 0 && s.stopwatch.passes >= 0 &&
         plausibleWindChange(s.instructor.gradualWind) && within(s.failures.heldHeading, 0, 360) &&
         s.failures.reports >= 0 && s.failures.instructorChanges >= 0;
}

constexpr std::string_view kChangeWord = "change ";

// "change KIND TIME X Y HEADING WIND-FROM WIND-KNOTS", the numbers in hexadecimal.
std::string changeLine(const grading::InstructorChange& change) {
  char numbers[200];
  std::snprintf(numbers, sizeof numbers, " %a %a %a %a %a %a", change.time, change.place.x,
                change.place.y, change.heading, change.wind.fromDegrees, change.wind.knots);
  return std::string(kChangeWord) + std::string(grading::changeKindWord(change.kind)) + numbers;
}

std::optional<grading::InstructorChange> changeFrom(std::string_view line) {
  const std::string rest(line.substr(kChangeWord.size()));
  const std::size_t space = rest.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::optional<grading::ChangeKind> kind = grading::changeKindOfWord(rest.substr(0, space));
  if (!kind) return std::nullopt;
  grading::InstructorChange change;
  change.kind = *kind;
  const char* at = rest.c_str() + space;
  for (double* field : {&change.time, &change.place.x, &change.place.y, &change.heading,
                        &change.wind.fromDegrees, &change.wind.knots}) {
    char* end = nullptr;
    *field = std::strtod(at, &end);
    if (end == at || !std::isfinite(*field)) return std::nullopt;
    at = end;
  }
  const auto within = [](double value, double least, double most) {
    return value >= least && value <= most;
  };
  if (*at != '\0' || change.time < 0 || !within(change.place.x, -kFarthestNm, kFarthestNm) ||
      !within(change.place.y, -kFarthestNm, kFarthestNm) || !within(change.heading, 0, 360) ||
      !plausibleWind(change.wind))
    return std::nullopt;
  return change;
}

bool plainName(std::string_view name) {
  return !name.empty() && name.size() < 200 && name.ends_with(kExtension) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
                     }) &&
         name.front() != '.';
}

}  // namespace

bool sameState(const TrainerState& a, const TrainerState& b) {
  return fieldBits(a) == fieldBits(b);
}

void freePass(TrainerState& state) {
  stepGradualWind(state);
  stepAircraft(state.aircraft, state.wind);
  ++state.passes;
  if (state.stopwatch.running) ++state.stopwatch.passes;
}

FlightLogger::FlightLogger(std::string code, std::string standard) {
  log_.code = std::move(code);
  log_.standard = std::move(standard);
}

void FlightLogger::record(const TrainerState& state) {
  if (log_.states.empty()) {
    log_.states.push_back(state);
  } else if (state.passes == last_.passes) {
    if (!sameState(state, last_)) {
      if (log_.states.back().passes == state.passes) {
        log_.states.back() = state;
      } else {
        log_.states.push_back(state);
      }
    }
  } else {
    TrainerState predicted = last_;
    freePass(predicted);
    if (!sameState(predicted, state) || state.passes % kLogKeyframePasses == 0)
      log_.states.push_back(state);
  }
  last_ = state;
  log_.lastPass = std::max(log_.lastPass, state.passes);
}

grading::TrackSample trackSample(const TrainerState& state) {
  const Aircraft& a = state.aircraft;
  return {secondsFlown(state), a.position, a.heading,       a.airspeed,
          a.turnRate,          state.wind, state.obs,       state.selectedStation,
          state.mapAircraftOn, a.altitude, a.verticalSpeed, state.failures.failed};
}

void noteLoggedFailures(const FlightLog& log, grading::Track& track) {
  for (std::size_t i = 1; i < log.states.size(); ++i)
    noteFailureChanges(log.states[i - 1].failures, log.states[i].failures,
                       secondsFlown(log.states[i]), track);
}

grading::Track logTrack(const FlightLog& log) {
  grading::Track track;
  if (log.states.empty()) return track;
  std::vector<std::int64_t> passes;
  for (std::int64_t pass = 0; pass <= log.lastPass; pass += kPassesPerSecond)
    passes.push_back(pass);
  // The runner keeps a sample of the new place at each reposition.
  for (const grading::InstructorChange& change : log.instructorChanges)
    if (change.kind == grading::ChangeKind::Reposition)
      passes.push_back(std::llround(change.time * kPassesPerSecond));
  passes.push_back(log.lastPass);
  std::sort(passes.begin(), passes.end());
  passes.erase(std::unique(passes.begin(), passes.end()), passes.end());
  for (const std::int64_t pass : passes)
    track.samples.push_back(trackSample(stateAtPass(log, pass)));
  track.answers = log.answers;
  track.instructorChanges = log.instructorChanges;
  noteLoggedFailures(log, track);
  return track;
}

TrainerState stateAtPass(const FlightLog& log, std::int64_t pass) {
  pass = std::clamp<std::int64_t>(pass, log.states.front().passes, log.lastPass);
  auto after = std::upper_bound(log.states.begin(), log.states.end(), pass,
                                [](std::int64_t p, const TrainerState& s) { return p < s.passes; });
  TrainerState state = *std::prev(after);
  while (state.passes < pass)
    freePass(state);
  return state;
}

std::string flightLogText(const FlightLog& log) {
  std::string text = std::string(kHeader) + "\ncode " + log.code + "\nstandard " + log.standard +
                     "\nlast " + std::to_string(log.lastPass) + "\n";
  for (const TrainerState& state : log.states)
    text += stateLine(state) + "\n";
  for (const grading::Answer& answer : log.answers) {
    char line[80];
    std::snprintf(line, sizeof line, "answer %a %a\n", answer.time, answer.value);
    text += line;
  }
  for (const grading::InstructorChange& change : log.instructorChanges)
    text += changeLine(change) + "\n";
  return text + std::string(kEnd) + "\n";
}

ParsedFlightLog parseFlightLog(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  const auto fail = [](std::string why) { return ParsedFlightLog{std::nullopt, std::move(why)}; };
  if (lines.size() < 6 || lines[0] != kHeader) return fail("not a flight log");
  if (lines.back() != kEnd) return fail("the flight log is cut off");
  FlightLog log;
  if (!lines[1].starts_with("code ") || !lines[2].starts_with("standard ") ||
      !lines[3].starts_with("last "))
    return fail("the flight log's heading is damaged");
  log.code = lines[1].substr(5);
  log.standard = lines[2].substr(9);
  char* end = nullptr;
  log.lastPass = std::strtoll(lines[3].c_str() + 5, &end, 10);
  if (*end != '\0' || log.lastPass < 0) return fail("the flight log's heading is damaged");
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
    if (lines[i].starts_with("answer ")) {
      grading::Answer answer;
      char* end = nullptr;
      answer.time = std::strtod(lines[i].c_str() + 7, &end);
      const char* value = end;
      answer.value = std::strtod(value, &end);
      if (end == value || *end != '\0' || !std::isfinite(answer.time) ||
          !std::isfinite(answer.value))
        return fail("line " + std::to_string(i + 1) + " of the flight log is damaged");
      log.answers.push_back(answer);
      continue;
    }
    if (lines[i].starts_with(kChangeWord)) {
      const std::optional<grading::InstructorChange> change = changeFrom(lines[i]);
      const double lastSeconds = static_cast<double>(log.lastPass) * kSecondsPerPass;
      if (!change || change->time > lastSeconds ||
          (!log.instructorChanges.empty() && change->time < log.instructorChanges.back().time))
        return fail("line " + std::to_string(i + 1) + " of the flight log is damaged");
      log.instructorChanges.push_back(*change);
      continue;
    }
    const std::optional<TrainerState> state = stateFrom(lines[i]);
    // States come at least every keyframe, so no pass is ever more than that many to recompute.
    const std::int64_t previous = log.states.empty() ? 0 : log.states.back().passes;
    if (!state || !plausible(*state) || state->passes > log.lastPass ||
        (!log.states.empty() && state->passes <= previous) ||
        state->passes - previous > kLogKeyframePasses || (log.states.empty() && state->passes != 0))
      return fail("line " + std::to_string(i + 1) + " of the flight log is damaged");
    log.states.push_back(*state);
  }
  if (log.states.empty() || log.lastPass - log.states.back().passes > kLogKeyframePasses)
    return fail("the flight log is cut off");
  return {std::move(log), ""};
}

std::filesystem::path flightLogFolder(const std::filesystem::path& dataFolder) {
  return dataFolder / "flights";
}

Kept saveFlightLog(const std::filesystem::path& dataFolder, const FlightLog& log,
                   std::string_view time, std::string& name, std::string& error) {
  const std::filesystem::path folder = flightLogFolder(dataFolder);
  // "2026-12-20T08:15:00Z" and the code make a name that sorts by time; a number follows when
  // two attempts share a second. The name is taken by creating it exclusively, so that two
  // trainers finishing together never write over each other's log.
  std::string stem(time);
  std::replace(stem.begin(), stem.end(), ':', '-');
  stem += "-" + log.code;
  std::replace(stem.begin(), stem.end(), '/', '_');
  name = stem + std::string(kExtension);
  for (int n = 2;; ++n) {
    error.clear();
    if (createExclusively(folder / name, error)) break;
    if (n > kMostLogsInASecond) error = (folder / name).string() + ": no free name left";
    if (!error.empty()) {
      name.clear();
      return Kept::No;
    }
    name = stem + "-" + std::to_string(n) + std::string(kExtension);
  }
  const Kept kept = replaceFileDurably(folder / name, flightLogText(log), error);
  if (kept == Kept::No) {
    // The name taken for the log is given up: no results line will name it.
    std::error_code ignored;
    std::filesystem::remove(folder / name, ignored);
    name.clear();
  }
  return kept;
}

ParsedFlightLog loadFlightLog(const std::filesystem::path& dataFolder, std::string_view name) {
  if (!plainName(name)) return {std::nullopt, "no flight log of that name is kept"};
  std::string text;
  std::string reason;
  if (!readWholeFile(flightLogFolder(dataFolder) / name, text, reason))
    return {std::nullopt, "the flight log cannot be read: " + reason};
  return parseFlightLog(text);
}

}  // namespace norvane::training
