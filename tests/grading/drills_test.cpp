/*
 * Checks the judging of three drills, hold entry, VOR orientation and ADF bearing, and then the
 * drawing of their questions. Each judging test is a parameterized one: a table row holds the
 * question, an answer and the verdict expected, and the fixture class only ties the rows to the
 * test body. The tables probe both sides of the tolerances, where two different answers may count
 * as right. The last test draws questions from a run of seeds and looks at properties that must
 * hold whatever the seed.
 */
#include "grading/drills.h"

#include <gtest/gtest.h>

#include <set>

#include "grading/geometry.h"

namespace norvane::grading {
namespace {

// One answer to one arrival. The same arrival appears in several rows with different answers,
// since near a sector edge two of them are right.
struct EntryCase {
  int inbound;
  TurnDirection turns;
  int heading;
  HoldEntry answer;
  bool right;
};

// Cases are written by inbound course, but a hold stores the radial it lies on, which is the
// reciprocal. Inbound 010 gives radial 190, and inbound 350 gives 530, brought back to 170. Fields
// not set here keep their defaults.
EntryQuestion entryAt(int inbound, TurnDirection turns, int heading) {
  EntryQuestion question;
  question.hold.type = ExerciseType::Hold;
  question.hold.hold.radial = displayDegrees(inbound + 180.0);
  question.hold.hold.turns = turns;
  question.hold.hold.arrivalHeading = heading;
  return question;
}

class EntryDrill : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryDrill, IsJudgedByTheSectorsWithTheirEdgeBands) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(entryAnswerRight(entryAt(c.inbound, c.turns, c.heading), c.answer), c.right)
      << "inbound " << c.inbound << " " << turnDirectionName(c.turns) << " heading " << c.heading
      << " answered " << holdEntryName(c.answer);
}

// Short names keep a table row readable. For right turns the edges lie 110, 180 and 290 degrees
// clockwise from the inbound course, so inbound 350 has them at 100, 170 and 280; left turns count
// the same angles the other way. A band reaches 5 degrees to either side: around the edge at 120,
// heading 124 still accepts direct and 126 does not, while 275 is exactly 5 from the edge at 280
// and accepts both neighbours.
constexpr auto R = TurnDirection::Right;
constexpr auto L = TurnDirection::Left;
constexpr auto D = HoldEntry::Direct;
constexpr auto T = HoldEntry::Teardrop;
constexpr auto P = HoldEntry::Parallel;

// Inbound 010: right turns teardrop 120..190, parallel 190..300, direct 300..120; left turns
// the mirror: teardrop 190..260, parallel 080..190, direct 260..080.
INSTANTIATE_TEST_SUITE_P(SectorsAndBands, EntryDrill,
                         ::testing::Values(
                             // Right turns, well inside each sector: one answer.
                             EntryCase{10, R, 150, T, true}, EntryCase{10, R, 150, P, false},
                             EntryCase{10, R, 150, D, false}, EntryCase{10, R, 250, P, true},
                             EntryCase{10, R, 250, T, false}, EntryCase{10, R, 360, D, true},
                             EntryCase{10, R, 360, P, false},
                             // Right turns on each edge's band: both neighbours, never the third.
                             EntryCase{10, R, 116, D, true}, EntryCase{10, R, 116, T, true},
                             EntryCase{10, R, 116, P, false}, EntryCase{10, R, 124, T, true},
                             EntryCase{10, R, 124, D, true}, EntryCase{10, R, 126, D, false},
                             EntryCase{10, R, 186, T, true}, EntryCase{10, R, 194, P, true},
                             EntryCase{10, R, 194, T, true}, EntryCase{10, R, 196, T, false},
                             EntryCase{10, R, 296, P, true}, EntryCase{10, R, 304, D, true},
                             EntryCase{10, R, 306, P, false}, EntryCase{10, R, 300, T, false},
                             // Left turns, inside and on the bands.
                             EntryCase{10, L, 230, T, true}, EntryCase{10, L, 230, P, false},
                             EntryCase{10, L, 130, P, true}, EntryCase{10, L, 130, D, false},
                             EntryCase{10, L, 360, D, true}, EntryCase{10, L, 360, T, false},
                             EntryCase{10, L, 262, D, true}, EntryCase{10, L, 262, T, true},
                             EntryCase{10, L, 254, D, false}, EntryCase{10, L, 190, T, true},
                             EntryCase{10, L, 190, P, true}, EntryCase{10, L, 190, D, false},
                             EntryCase{10, L, 76, D, true}, EntryCase{10, L, 84, P, true},
                             EntryCase{10, L, 86, D, false},
                             // Across north: inbound 350, right turns, teardrop 100..170.
                             EntryCase{350, R, 95, D, true}, EntryCase{350, R, 135, T, true},
                             EntryCase{350, R, 275, D, true}, EntryCase{350, R, 275, P, true}));

// The answer has three parts, the radial, ahead or behind, and right or left, and one wrong part
// makes the whole answer wrong.
struct OrientationCase {
  int obs;
  bool from;
  int heading;
  OrientationAnswer answer;
  bool right;
};

class OrientationDrill : public ::testing::TestWithParam<OrientationCase> {};

// With FROM the radial is the OBS setting, with TO its reciprocal, and the station lies opposite
// the radial. OBS 090 FROM puts it at 270, so on heading 200 it is 270 - 200 = 70 degrees right of
// the nose: ahead and right. Close to the nose or a wing both sides count: at 266 relative, 4
// degrees off the left wing, ahead and behind are both accepted, but at 260 only behind is.
TEST_P(OrientationDrill, IsJudgedByTheRadialAndTheQuadrantOfTheStation) {
  const OrientationCase& c = GetParam();
  const OrientationQuestion question{c.obs, c.from, c.heading};
  EXPECT_EQ(orientationAnswerRight(question, c.answer), c.right)
      << "OBS " << c.obs << (c.from ? " FROM" : " TO") << " heading " << c.heading << ": radial "
      << c.answer.radial << (c.answer.ahead ? " ahead" : " behind")
      << (c.answer.right ? " right" : " left");
}

// On the 090 radial (OBS 090 FROM or 270 TO) the station lies at 270.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, OrientationDrill,
    ::testing::Values(
        OrientationCase{90, true, 200, {90, true, true}, true},    // 070 relative: ahead right
        OrientationCase{90, true, 300, {90, true, false}, true},   // 330: ahead left
        OrientationCase{90, true, 120, {90, false, true}, true},   // 150: behind right
        OrientationCase{90, true, 50, {90, false, false}, true},   // 220: behind left
        OrientationCase{90, true, 200, {90, false, true}, false},  // not behind
        OrientationCase{90, true, 200, {90, true, false}, false},  // not left
        OrientationCase{270, false, 200, {90, true, true}, true},  // the same place by TO
        OrientationCase{270, false, 200, {270, true, true}, false},
        // On an axis either side of it is right.
        OrientationCase{90, true, 270, {90, true, true}, true},
        OrientationCase{90, true, 270, {90, true, false}, true},
        OrientationCase{90, true, 270, {90, false, true}, false},
        OrientationCase{90, true, 4, {90, true, false}, true},    // 266: on the left wing
        OrientationCase{90, true, 4, {90, false, false}, true},   // ahead or behind
        OrientationCase{90, true, 10, {90, true, false}, false},  // 260: behind
        // Across north: the reciprocal of 180 TO is 360, and 0 is typed for it.
        OrientationCase{180, false, 45, {360, false, true}, true},
        OrientationCase{180, false, 45, {0, false, true}, true},
        OrientationCase{180, false, 45, {180, false, true}, false},
        OrientationCase{5, false, 300, {185, true, true}, true}));

// The answer is the magnetic-style compass figure as typed, which may be outside 0 to 360.
struct BearingCase {
  int heading;
  int relative;
  int answer;
  bool right;
};

class BearingDrill : public ::testing::TestWithParam<BearingCase> {};

TEST_P(BearingDrill, IsHeadingPlusRelativeBearingAcrossNorth) {
  const BearingCase& c = GetParam();
  EXPECT_EQ(bearingAnswerRight({c.heading, c.relative}, c.answer), c.right)
      << "heading " << c.heading << " relative " << c.relative << " answered " << c.answer;
}

// The sum wraps at north: 300 + 90 = 390 is answered 30, and 390 itself is refused although it
// points the same way. Around 350 + 10 = 360 both 360 and 0 are right, and the 5 degrees of
// tolerance reach from 355 across north to 5 but not to 6. Other rows refuse the relative bearing
// given alone and the reciprocal.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, BearingDrill,
    ::testing::Values(BearingCase{90, 45, 135, true}, BearingCase{90, 45, 45, false},
                      BearingCase{300, 90, 30, true}, BearingCase{300, 90, 390, false},
                      BearingCase{350, 10, 360, true}, BearingCase{350, 10, 0, true},
                      BearingCase{350, 10, 355, true}, BearingCase{350, 10, 5, true},
                      BearingCase{350, 10, 6, false}, BearingCase{5, 355, 360, true},
                      BearingCase{270, 270, 180, true}, BearingCase{270, 270, 0, false},
                      BearingCase{180, 0, 180, true}, BearingCase{180, 0, -1, false},
                      BearingCase{45, 180, 225, true}, BearingCase{45, 180, 45, false}));

TEST(DrillQuestions, AreDrawnOnTheDialsMarksWithOneRightAnswer) {
  // Both are gathered over the whole run of seeds, because a single question can show neither the
  // spread of entries nor an arrival near an edge.
  std::set<HoldEntry> entries;
  bool nearEdge = false;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const EntryQuestion entry = entryQuestion(seed);
    EXPECT_EQ(entry.hold.wind, std::nullopt) << "still air: the heading is the track";
    const EntryCall call = entryCall(entry);
    entries.insert(call.recommended);
    nearEdge = nearEdge || call.nearEdge();

    const OrientationQuestion orientation = orientationQuestion(seed);
    EXPECT_EQ(orientation.heading % kDrillDegreeStep, 0);
    const OrientationCall where = orientationCall(orientation);
    // Exactly one of each pair may be right. A station close to the nose, tail or a wing would
    // accept both sides, so such a place must not be drawn as a question.
    EXPECT_NE(where.aheadRight, where.behindRight) << "seed " << seed;
    EXPECT_NE(where.leftRight, where.rightRight) << "seed " << seed;

    const BearingQuestion bearing = bearingQuestion(seed);
    EXPECT_EQ(bearing.heading % kDrillDegreeStep, 0);
    EXPECT_EQ(bearing.relativeBearing % kDrillDegreeStep, 0);
    // The remainder check alone would let negative values and whole extra turns through, hence the
    // explicit range, with 360 itself left out.
    EXPECT_GE(bearing.relativeBearing, 0);
    EXPECT_LT(bearing.relativeBearing, 360);
  }
  EXPECT_EQ(entries.size(), 3u) << "every entry is asked";
  EXPECT_TRUE(nearEdge) << "and arrivals near an edge";
  EXPECT_EQ(entryQuestion(7).hold, entryQuestion(7).hold) << "a seed gives its question again";
}

}  // namespace
}  // namespace norvane::grading
