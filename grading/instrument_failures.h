// The instruments a flight can lose: the VOR receiver, the ADF, the DME and the heading
// indicator. Which are failed at a moment, the failures an exercise's code schedules, and the
// failures and restorations a flown track holds, in time order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace norvane::grading {

struct Exercise;

enum class Instrument { Vor, Adf, Dme, HeadingIndicator };

inline constexpr std::array kInstruments{Instrument::Vor, Instrument::Adf, Instrument::Dme,
                                         Instrument::HeadingIndicator};

// "VOR", "ADF", "DME", "heading indicator": as the debrief and the results name it.
std::string_view instrumentName(Instrument instrument);

// The word a code's failure option names it by: "VOR", "ADF", "DME", "HDG".
std::string_view instrumentCodeWord(Instrument instrument);

// The instruments failed at one moment.
class FailedInstruments {
 public:
  bool has(Instrument instrument) const { return (bits_ & bitOf(instrument)) != 0; }
  bool any() const { return bits_ != 0; }
  void set(Instrument instrument, bool failed);
  // Every instrument in one small number, for the flight log: bit 0 the VOR, then the ADF, the
  // DME and the heading indicator.
  int bits() const { return bits_; }
  // None for a number with a bit beyond the four instruments.
  static std::optional<FailedInstruments> fromBits(long long bits);
  friend bool operator==(const FailedInstruments&, const FailedInstruments&) = default;

 private:
  static std::uint8_t bitOf(Instrument instrument) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(instrument));
  }
  std::uint8_t bits_ = 0;
};

// A failure the code schedules: `instrument` fails `atSecond` flight seconds after the start
// (0: it is failed from the start, as the clearance says).
struct ScheduledFailure {
  Instrument instrument = Instrument::HeadingIndicator;
  int atSecond = 0;
  friend bool operator==(const ScheduledFailure&, const ScheduledFailure&) = default;
};

inline constexpr int kLatestScheduledFailure = 3600;

// One change of a flight's instruments: a failure, or the instrument working again.
struct FailureChange {
  double time = 0;  // flight seconds
  Instrument instrument = Instrument::Vor;
  bool failed = true;
  bool byInstructor = false;  // by an instructor's key, not the exercise's schedule
  friend bool operator==(const FailureChange&, const FailureChange&) = default;
};

// The failures an exercise flies with: its code's option, and a timed turn's heading indicator,
// failed from the start by the exercise itself.
std::vector<ScheduledFailure> scheduledFailures(const Exercise& exercise);

// The instruments failed at the start of the exercise.
FailedInstruments failedAtStart(const Exercise& exercise);

}  // namespace norvane::grading
