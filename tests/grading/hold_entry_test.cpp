#include "grading/hold_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane::grading {
namespace {

constexpr auto kDirect = HoldEntry::Direct;
constexpr auto kTeardrop = HoldEntry::Teardrop;
constexpr auto kParallel = HoldEntry::Parallel;
constexpr auto kRight = TurnDirection::Right;
constexpr auto kLeft = TurnDirection::Left;

struct Case {
  double heading;
  TurnDirection turns;
  HoldEntry recommended;
  HoldEntry alsoCorrect;  // the same as recommended away from an edge
};

// The procedure rules' worked example, inbound 010 with right turns: teardrop for headings
// 120 to 190, parallel 190 to 300, direct 300 to 120; and its mirror for left turns (teardrop
// 260 to 190, parallel 190 to 080, direct 080 to 260). Either neighbour within 5 degrees of an
// edge, only the sector's own entry beyond.
TEST(HoldEntry, TheSectorsOfTheWorkedExampleAndTheirMirrorWithTheEdgeBands) {
  const std::vector<Case> cases = {
      // Right turns, inside each sector.
      {150, kRight, kTeardrop, kTeardrop},
      {250, kRight, kParallel, kParallel},
      {10, kRight, kDirect, kDirect},
      {200, kRight, kParallel, kParallel},
      {60, kRight, kDirect, kDirect},
      // Right turns, on the edges and at the ends of their bands.
      {120, kRight, kTeardrop, kDirect},
      {115, kRight, kDirect, kTeardrop},
      {114.9, kRight, kDirect, kDirect},
      {125, kRight, kTeardrop, kDirect},
      {125.1, kRight, kTeardrop, kTeardrop},
      {190, kRight, kParallel, kTeardrop},
      {185, kRight, kTeardrop, kParallel},
      {184.9, kRight, kTeardrop, kTeardrop},
      {195, kRight, kParallel, kTeardrop},
      {195.1, kRight, kParallel, kParallel},
      {300, kRight, kDirect, kParallel},
      {295, kRight, kParallel, kDirect},
      {294.9, kRight, kParallel, kParallel},
      {305, kRight, kDirect, kParallel},
      {305.1, kRight, kDirect, kDirect},
      // Left turns: the mirror about the inbound course.
      {225, kLeft, kTeardrop, kTeardrop},
      {135, kLeft, kParallel, kParallel},
      {350, kLeft, kDirect, kDirect},
      {260, kLeft, kTeardrop, kDirect},
      {265, kLeft, kDirect, kTeardrop},
      {265.1, kLeft, kDirect, kDirect},
      {255, kLeft, kTeardrop, kDirect},
      {254.9, kLeft, kTeardrop, kTeardrop},
      {190, kLeft, kParallel, kTeardrop},
      {195, kLeft, kTeardrop, kParallel},
      {185, kLeft, kParallel, kTeardrop},
      {184.9, kLeft, kParallel, kParallel},
      {80, kLeft, kDirect, kParallel},
      {85, kLeft, kParallel, kDirect},
      {75, kLeft, kDirect, kParallel},
      {74.9, kLeft, kDirect, kDirect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "heading " << c.heading << ", " << turnDirectionName(c.turns) << " turns");
    const EntryCall call = entryFor(c.heading, 10, c.turns, 5);
    EXPECT_EQ(holdEntryName(call.recommended), holdEntryName(c.recommended));
    EXPECT_EQ(holdEntryName(call.alsoCorrect), holdEntryName(c.alsoCorrect));
    EXPECT_EQ(call.nearEdge(), c.recommended != c.alsoCorrect);
    for (const HoldEntry entry : {kDirect, kTeardrop, kParallel})
      EXPECT_EQ(call.accepts(entry), entry == c.recommended || entry == c.alsoCorrect);
  }
}

TEST(HoldEntry, ASectorAngleGivesBackItsHeadingOnEitherSideOfNorth) {
  for (const TurnDirection turns : {kRight, kLeft}) {
    for (double angle = 0; angle < 360; angle += 7.5) {
      for (const double inbound : {10.0, 185.0, 350.0}) {
        const double heading = headingForSectorAngle(angle, inbound, turns);
        EXPECT_GE(heading, 0);
        EXPECT_LT(heading, 360);
        EXPECT_NEAR(entryFor(heading, inbound, turns, 5).sectorAngle, angle, 1e-9);
      }
    }
  }
}

}  // namespace
}  // namespace norvane::grading
