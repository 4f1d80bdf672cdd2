// Machine time in a window: real time that the user can stop and run slower or faster, so that
// the flight, its delays and the scripted events all keep in step with each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace norvane {

class MachineClock {
 public:
  // Machine time at the real time `realMicros` (both in microseconds).
  std::int64_t machineAt(std::int64_t realMicros) const;
  // The real time at which machine time reaches `machineMicros`; nothing while stopped.
  std::optional<std::int64_t> realAt(std::int64_t machineMicros) const;

  // How much machine time passes in `realMicros` of real time while running.
  std::int64_t machineSpan(std::int64_t realMicros) const;

  // Each takes effect at the real time given; machine time never jumps.
  void togglePause(std::int64_t realMicros);
  void faster(std::int64_t realMicros);
  void slower(std::int64_t realMicros);

  bool paused() const { return paused_; }
  // How many times NORVANE_SPEED the machine runs: "0.25", "0.5", "1", "2", ... "8".
  std::string paceText() const;
  bool atSetPace() const { return paceShift_ == 0; }

 private:
  void reanchor(std::int64_t realMicros);

  static constexpr int kSlowestShift = -2;  // a quarter
  static constexpr int kFastestShift = 3;   // eight times

  std::int64_t realAnchor_ = 0;
  std::int64_t machineAnchor_ = 0;
  int paceShift_ = 0;  // machine time runs 2^paceShift_ times as fast as real time
  bool paused_ = false;
};

}  // namespace norvane
