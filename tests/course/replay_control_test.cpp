/*
 * Drives a replay's position by keys and passes alone, with no screen or flight: keys set the
 * speed, pause, step and jump, and each pass() moves the position on by the speed.
 */
#include "training/replay_control.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace norvane::training {
namespace {

TEST(ReplayControl, MovesAtFlightSpeedFasterPausedStepByStepAndToTheMarks) {
  // The marks are given out of order, yet J takes them by position: from 121 to 400, 1200, 2500
  // and then the end at 3000.
  ReplayControl replay(3000, {2500, 400, 1200});
  replay.pass();
  EXPECT_EQ(replay.position(), 1) << "a pass of flight a pass of the machine";
  replay.key('f');
  replay.pass();
  EXPECT_EQ(replay.position(), 5);
  replay.key('F');
  replay.pass();
  EXPECT_EQ(replay.position(), 21);
  replay.key('F');
  EXPECT_EQ(replay.speed(), 1) << "back to flight speed";

  replay.key('P');
  replay.pass();
  EXPECT_EQ(replay.position(), 21) << "paused";
  replay.key(key::kSpace);
  EXPECT_EQ(replay.position(), 121) << "a second on";
  replay.key('J');
  EXPECT_EQ(replay.position(), 400);
  replay.key('J');
  EXPECT_EQ(replay.position(), 1200);
  replay.key('J');
  replay.key('J');
  EXPECT_EQ(replay.position(), 3000) << "past the last mark: the end";
  EXPECT_TRUE(replay.paused());

  replay.key('P');
  EXPECT_EQ(replay.position(), 0) << "going on from the end starts again";
  EXPECT_EQ(replay.key('C'), ReplayRequest::TakeOver);
  EXPECT_EQ(replay.key(key::kEsc), ReplayRequest::Back);
  EXPECT_EQ(replay.key('x'), ReplayRequest::None);
}

TEST(ReplayControl, StopsAtTheEndOfTheFlight) {
  // Two presses of F make the speed 16, so the position goes to 16 and then, as 32 is past the
  // end, to 30; the third pass must leave it there.
  ReplayControl replay(30, {});
  replay.key('F');
  replay.key('F');
  for (int i = 0; i < 3; ++i)
    replay.pass();
  EXPECT_EQ(replay.position(), 30);
  EXPECT_TRUE(replay.paused());
}

}  // namespace
}  // namespace norvane::training
