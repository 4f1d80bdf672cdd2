// Where a replay stands and how it moves: at flight speed, 4 or 16 times faster, paused, a
// second at a time, or straight to the next marked event. Pure bookkeeping of pass numbers;
// the replay screen draws the logged state at `pass`.
#pragma once

#include <cstdint>
#include <vector>

namespace norvane::training {

enum class ReplayRequest { None, Back, TakeOver };

class ReplayControl {
 public:
  // Passes 0..lastPass; `marks` the passes of the debrief's events, in any order.
  ReplayControl(std::int64_t lastPass, std::vector<std::int64_t> marks);

  // P pause, F the next speed (1, 4, 16 times), SPACE a second on (and pause), J the next
  // mark (and pause), C the controls to the pilot, ESC back to the debrief.
  ReplayRequest key(std::uint8_t code);

  // One pass of the machine: the replay moves on by its speed unless paused, and pauses at
  // the end.
  void pass();

  std::int64_t position() const { return pass_; }
  int speed() const { return speed_; }
  bool paused() const { return paused_; }

 private:
  void moveTo(std::int64_t pass);

  std::int64_t pass_ = 0;
  std::int64_t lastPass_;
  std::vector<std::int64_t> marks_;
  int speed_ = 1;
  bool paused_ = false;
};

}  // namespace norvane::training
