/*
 * Derives machine time from a pair of anchors, one real and one machine time, plus the pace since
 * then. Every pause or pace change first moves the anchors to the present, so the new pace applies
 * only from there on.
 */
#include "machine_clock.h"

#include <algorithm>

namespace norvane {

std::int64_t MachineClock::machineAt(std::int64_t realMicros) const {
  const std::int64_t elapsed = std::max<std::int64_t>(realMicros - realAnchor_, 0);
  if (paused_) return machineAnchor_;
  return machineAnchor_ + machineSpan(elapsed);
}

std::int64_t MachineClock::machineSpan(std::int64_t realMicros) const {
  // With a shift of -2, 1000 real microseconds give 250; with 3 they give 8000.
  return paceShift_ >= 0 ? realMicros << paceShift_ : realMicros >> -paceShift_;
}

std::optional<std::int64_t> MachineClock::realAt(std::int64_t machineMicros) const {
  if (paused_) return std::nullopt;
  // A goal already reached gives the real anchor. At shift 3, a goal 9 ahead needs (9 + 7) >> 3 =
  // 2 real microseconds.
  const std::int64_t ahead = std::max<std::int64_t>(machineMicros - machineAnchor_, 0);
  // Rounded up, so that machine time has surely reached the goal at the real time given.
  const std::int64_t real = paceShift_ >= 0
                                ? (ahead + (std::int64_t{1} << paceShift_) - 1) >> paceShift_
                                : ahead << -paceShift_;
  return realAnchor_ + real;
}

void MachineClock::reanchor(std::int64_t realMicros) {
  // Must come before realAnchor_ moves, since machineAt reads it. While paused only the real
  // anchor moves, so stopped time is not counted on resuming.
  machineAnchor_ = machineAt(realMicros);
  realAnchor_ = std::max(realMicros, realAnchor_);
}

void MachineClock::togglePause(std::int64_t realMicros) {
  reanchor(realMicros);
  paused_ = !paused_;
}

void MachineClock::faster(std::int64_t realMicros) {
  reanchor(realMicros);
  paceShift_ = std::min(paceShift_ + 1, kFastestShift);
}

void MachineClock::slower(std::int64_t realMicros) {
  reanchor(realMicros);
  paceShift_ = std::max(paceShift_ - 1, kSlowestShift);
}

std::string MachineClock::paceText() const {
  switch (paceShift_) {
    case -2:
      return "0.25";
    case -1:
      return "0.5";
    default:
      return std::to_string(1 << paceShift_);
  }
}

}  // namespace norvane
