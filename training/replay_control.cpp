/*
 * Turns keys and machine passes into a position within 0..lastPass_. Steps and jumps go through
 * moveTo, which clamps them, and key() returns a request only for ESC and C.
 */
#include "training/replay_control.h"

#include <algorithm>

#include "platform/keys.h"
#include "training/flight_world.h"

namespace norvane::training {

ReplayControl::ReplayControl(std::int64_t lastPass, std::vector<std::int64_t> marks)
    : lastPass_(std::max<std::int64_t>(lastPass, 0)), marks_(std::move(marks)) {
  std::sort(marks_.begin(), marks_.end());
}

ReplayRequest ReplayControl::key(std::uint8_t code) {
  switch (upCase(code)) {
    case key::kEsc:
      return ReplayRequest::Back;
    case 'C':
      return ReplayRequest::TakeOver;
    case 'P':
      paused_ = !paused_;
      // Without the restart, the next pass() would still be at the end and pause again.
      if (!paused_ && pass_ == lastPass_) pass_ = 0;  // from the start again
      break;
    case 'F':
      speed_ = speed_ == 1 ? 4 : speed_ == 4 ? 16 : 1;
      break;
    case key::kSpace:
      paused_ = true;
      moveTo(pass_ + kPassesPerSecond);
      break;
    case 'J': {
      paused_ = true;
      // Finds the first mark strictly after pass_: at 50, with marks 50, 50 and 90, it is 90. The
      // search needs the constructor's sorting.
      const auto next = std::upper_bound(marks_.begin(), marks_.end(), pass_);
      moveTo(next == marks_.end() ? lastPass_ : *next);
      break;
    }
    default:
      break;
  }
  return ReplayRequest::None;
}

void ReplayControl::pass() {
  if (paused_) return;
  moveTo(pass_ + speed_);
  if (pass_ == lastPass_) paused_ = true;
}

void ReplayControl::moveTo(std::int64_t pass) {
  pass_ = std::clamp<std::int64_t>(pass, 0, lastPass_);
}

}  // namespace norvane::training
