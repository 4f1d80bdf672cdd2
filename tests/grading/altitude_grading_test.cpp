// Altitude profiles built second by second with known answers: a level-off at the altitude,
// 80 ft off it, 150 ft high, one that climbs 150 ft through it before settling; a descent at
// the rate assigned and at half of it; a fix crossed at its altitude and 150 ft high. Each is
// graded under both standards, and each number says where it comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "grade_lookup.h"
#include "grading/altitude_type.h"
#include "grading/criterion_table.h"
#include "grading/take_over.h"
#include "tests/support/track_split.h"

namespace norvane::grading {
namespace {

// A stretch of the profile: this many seconds at this vertical speed, or (`toFeet`) at it
// until that altitude, where it stops exactly.
struct Leg {
  double feetPerMinute = 0;
  double seconds = 0;
  std::optional<double> toFeet;
};
Leg forSeconds(double feetPerMinute, double seconds) {
  return {feetPerMinute, seconds, std::nullopt};
}
Leg until(double feetPerMinute, double feet) {
  return {feetPerMinute, 0, feet};
}

// Samples a second apart, straight ahead on the start heading in still air at the start's
// airspeed, the altitude flown by `legs` from the start's.
Track profileTrack(const Exercise& exercise, const std::vector<Leg>& legs) {
  Track track;
  TrackSample s;
  s.position = exercise.startPlace;
  s.heading = exercise.startHeading;
  s.airspeed = exercise.startAirspeed;
  s.altitude = *exercise.startAltitude;
  const double radians = exercise.startHeading * std::numbers::pi / 180;
  const auto fly = [&](double vs) {
    s.verticalSpeed = vs;
    track.samples.push_back(s);
    s.time += 1;
    s.position.x += exercise.startAirspeed / 3600 * std::sin(radians);
    s.position.y += exercise.startAirspeed / 3600 * std::cos(radians);
    s.altitude += vs / 60;
  };
  for (const Leg& leg : legs) {
    if (leg.toFeet) {
      while ((*leg.toFeet - s.altitude) * leg.feetPerMinute > 0) {
        fly(leg.feetPerMinute);
        if ((*leg.toFeet - s.altitude) * leg.feetPerMinute <= 0) s.altitude = *leg.toFeet;
      }
    } else {
      for (double t = 0; t < leg.seconds; ++t)
        fly(leg.feetPerMinute);
    }
  }
  s.verticalSpeed = 0;
  track.samples.push_back(s);
  return track;
}

Exercise startingAt(const std::string& code, double startFeet) {
  Exercise exercise = exerciseOf(code);
  exercise.startAltitude = startFeet;
  return exercise;
}

struct ProfileCase {
  std::string what;
  Exercise exercise;
  std::vector<Leg> legs;
  CriterionId deciding;
  bool passed;
  double value;  // the deciding criterion's value
};

void PrintTo(const ProfileCase& row, std::ostream* out) {
  *out << row.what;
}

class AltitudeProfiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(AltitudeProfiles, AreGradedAsAnInstructorWould) {
  const ProfileCase& row = GetParam();
  const Track track = profileTrack(row.exercise, row.legs);
  for (const Standard standard : {Standard::Faa, Standard::Easa}) {
    SCOPED_TRACE(standardName(standard));
    const Grade grade = gradeAttempt(row.exercise, standard, track, false);
    const Criterion deciding = expectJudged(grade, row.deciding, row.passed, row.value, 1);
    EXPECT_EQ(deciding.role, Role::Graded);
    EXPECT_EQ(grade.overall, row.passed ? Overall::Passed : Overall::Failed);
  }
}

constexpr double kAt = 3000;

std::vector<ProfileCase> profiles() {
  const Exercise down = startingAt("ALT-LEVEL-A3000-S5", 4500);
  const Exercise up = startingAt("ALT-LEVEL-A3000-S5", 1500);
  const Exercise rate = startingAt("ALT-DESCENT-V600-A3000-S5", 5000);
  const Leg level = forSeconds(0, 60);
  return {
      {"a descent levelled at the altitude",
       down,
       {until(-500, kAt), level},
       CriterionId::LevelAltitude,
       true,
       0},
      {"a descent levelled 80 ft high",
       down,
       {until(-500, kAt + 80), level},
       CriterionId::LevelAltitude,
       true,
       80},
      {"a descent levelled 150 ft high",
       down,
       {until(-500, kAt + 150), level},
       CriterionId::LevelAltitude,
       false,
       150},
      {"a climb levelled 150 ft high",
       up,
       {until(500, kAt + 150), level},
       CriterionId::LevelOffOvershoot,
       false,
       150},
      {"a climb 150 ft through the altitude, then back to it",
       up,
       {until(800, kAt + 150), until(-500, kAt), level},
       CriterionId::LevelOffOvershoot,
       false,
       150},
      {"a descent at the rate assigned",
       rate,
       {until(-600, kAt), level},
       CriterionId::DescentRate,
       true,
       600},
      {"a descent at half the rate",
       rate,
       {until(-300, kAt), level},
       CriterionId::DescentRate,
       false,
       300},
  };
}
INSTANTIATE_TEST_SUITE_P(LevelOffAndDescent, AltitudeProfiles, ::testing::ValuesIn(profiles()));

// Straight in on the radial: the fix is where the DME reads its distance.
std::vector<ProfileCase> fixes() {
  const Exercise fix = startingAt("ALT-FIX-R090-D10-A3000-S9", 5000);
  const double toFix =
      (distanceBetween(fix.startPlace, fix.stations.front().place) - 10) / fix.startAirspeed * 3600;
  const double crossing = std::ceil(toFix);  // the first sample inside the fix's distance
  const Leg early = until(-1000, kAt);
  return {
      {"a fix crossed at its altitude",
       fix,
       {early, forSeconds(0, toFix + 30)},
       CriterionId::FixAltitude,
       true,
       0},
      {"a fix crossed 150 ft high",
       fix,
       {until(-1000, kAt + 150), forSeconds(0, toFix + 30)},
       CriterionId::FixAltitude,
       false,
       150},
      {"a fix crossed still descending 60 ft high, on a steady descent",
       fix,
       {forSeconds(-(2000 - 60) / (crossing / 60), crossing + 1)},
       CriterionId::FixAltitude,
       true,
       60},
  };
}
INSTANTIATE_TEST_SUITE_P(CrossingAFix, AltitudeProfiles, ::testing::ValuesIn(fixes()));

TEST(AltitudeGrading, SaysWhereEachNumberComesFrom) {
  const Exercise exercise = startingAt("ALT-DESCENT-V600-A3000-S5", 5000);
  const Track track = profileTrack(exercise, {until(-600, kAt), forSeconds(0, 60)});
  const Grade faa = gradeAttempt(exercise, Standard::Faa, track, false);
  const Grade easa = gradeAttempt(exercise, Standard::Easa, track, false);
  const auto source = [](const Grade& grade, CriterionId id) {
    return criterionNamed(grade, criterionSpec(id).storedName).source;
  };
  EXPECT_EQ(source(faa, CriterionId::LevelAltitude), Source::FaaAcs);
  EXPECT_EQ(source(easa, CriterionId::LevelAltitude), Source::EasaSkillTest);
  for (const Grade* grade : {&faa, &easa}) {
    EXPECT_EQ(source(*grade, CriterionId::DescentRate), Source::Trainer);
    EXPECT_EQ(source(*grade, CriterionId::LevelOffOvershoot), Source::Trainer);
  }
  EXPECT_EQ(source(easa, CriterionId::HeadingHeld), Source::EasaSkillTest);
}

TEST(AltitudeGrading, IsDoneOnceLevelForHalfAMinuteOrOverTheFix) {
  const Exercise level = startingAt("ALT-LEVEL-A3000-S5", 4000);
  const auto doneAfter = [&](double levelSeconds) {
    return taskDone(level, Standard::Faa,
                    profileTrack(level, {until(-500, kAt), forSeconds(0, levelSeconds)}));
  };
  EXPECT_FALSE(doneAfter(20));
  EXPECT_TRUE(doneAfter(31));
  EXPECT_FALSE(taskDone(level, Standard::Faa, profileTrack(level, {forSeconds(-500, 60)})))
      << "still descending";
  const Exercise fix = startingAt("ALT-FIX-R090-D10-A3000-S9", 5000);
  const double toFix =
      (distanceBetween(fix.startPlace, fix.stations.front().place) - 10) / fix.startAirspeed * 3600;
  // Two minutes down at 1000 ft a minute, then level to 5 s short of the fix or past it.
  const auto flown = [&](double fromFix) {
    return profileTrack(fix, {until(-1000, kAt), forSeconds(0, toFix - 120 + fromFix)});
  };
  EXPECT_FALSE(taskDone(fix, Standard::Faa, flown(-5)));
  EXPECT_TRUE(taskDone(fix, Standard::Faa, flown(5)));
  const Grade never = gradeAttempt(fix, Standard::Faa, flown(-5), true);
  EXPECT_EQ(criterionNamed(never, criterionSpec(CriterionId::FixAltitude).storedName).valueText,
            "the fix never crossed");
}

// Taken over level after the level-off: the altitude is the new pilot's to hold; the descent's
// rate and the overshoot were the replayed flight's, and are left out.
TEST(AltitudeGrading, ATakeOverAfterTheLevelOffJudgesOnlyTheAltitudeHeld) {
  const Exercise exercise = startingAt("ALT-DESCENT-V600-A3000-S5", 5000);
  const Track whole = profileTrack(exercise, {until(-600, kAt), forSeconds(0, 40)});
  const double handOver = whole.samples.back().time - 20;
  auto [before, after] = test_support::splitAt(whole, handOver);
  for (TrackSample& sample : after.samples)
    sample.altitude += 60;  // the new pilot holds it 60 ft high
  const Grade grade = gradeTakeOver(exercise, Standard::Faa, before, after, false);
  const auto has = [&](CriterionId id) {
    return std::any_of(grade.criteria.begin(), grade.criteria.end(),
                       [&](const Criterion& c) { return c.id == id; });
  };
  EXPECT_FALSE(has(CriterionId::DescentRate));
  EXPECT_FALSE(has(CriterionId::LevelOffOvershoot));
  const Criterion held =
      criterionNamed(grade, criterionSpec(CriterionId::LevelAltitude).storedName);
  ASSERT_TRUE(held.value) << held.valueText;
  EXPECT_NEAR(*held.value, 60, 1);
  EXPECT_EQ(grade.overall, Overall::Passed);
}

}  // namespace
}  // namespace norvane::grading
