// Non-precision approaches built sample by sample down the final approach course with known
// answers: level at the MDA to the MAP, a dip below it, held too high, a step-down crossed low,
// the descent begun late, the missed approach begun late, early, or early with a turn before
// the MAP. Each is graded under the standard it shows.
#include <gtest/gtest.h>

#include <optional>

#include "grade_lookup.h"
#include "grading/approach_arrival.h"
#include "grading/criterion_table.h"
#include "grading/debrief_data.h"
#include "grading/nonprecision_type.h"

namespace norvane::grading {
namespace {

// At 100 kt a mile takes 36 s and samples a second apart lie 0.028 nm apart. The distance and time
// tolerances below depend on that spacing.
constexpr double kGroundspeed = 100;  // knots, still air
constexpr double kDescentRate = 800;  // feet a minute
constexpr double kClimbRate = 1000;

// The defaults describe a flight with the runway in sight: it levels 20 ft above the MDA, keeps
// the step-down and does not climb. Each test profile changes only what it is about.
struct Profile {
  double levelAboveMda = 20;    // where the descent levels off, feet above the MDA
  double dipBelowMda = 0;       // once level, this far below the MDA for 5 s
  bool keepStepDown = true;     // level at the step-down's minimum until its fix
  double descentPastFafNm = 0;  // the descent begins this far past the FAF
  // Empty means no climb at all. A negative value starts the climb before the MAP, so -20 is 20 s
  // early.
  std::optional<double> climbAt =
      std::nullopt;          // the missed approach begins this many s after the MAP
  double turnBeforeMap = 0;  // an early missed approach turns this much before the MAP
};

constexpr double kMinute = 60;
constexpr double kHour = 3600;

// Samples a second apart along the centreline from 9 nm: level at the intercept altitude to the
// FAF (and past it by the profile's delay), down at 800 ft/min to the step-down minimum and the
// MDA, then to the MAP, and for a missed approach the climb from its start, 40 s of it.
Track approachTrack(const Exercise& exercise, const Profile& profile) {
  // The MAP and the step-down fix come from the exercise's own plan, so one builder serves a MAP
  // by station, by distance or by time.
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const NonPrecisionTask& task = exercise.nonPrecision;
  Track track;
  double altitude = kInterceptAltitudeFeet;
  // Each of these four is set once, at the first sample that meets its condition, and later steps
  // measure from it.
  std::optional<double> fafTime;
  std::optional<double> mapTime;
  std::optional<double> levelTime;
  std::optional<double> climbTime;
  double heading = plan.course;
  // The loop has no condition of its own and ends only at one of the three breaks at the bottom.
  for (double time = 0;; time += 1) {
    // Worked out from the time rather than summed up, so no rounding error builds up: at 144 s it
    // is 9 - 4 = 5 nm exactly.
    const double toGo = 9 - time * kGroundspeed / kHour;
    if (!fafTime && toGo <= kFafFromThresholdNm) fafTime = time;
    // A timed MAP counts its seconds from the FAF, any other is met by distance. The FAF must come
    // first, as the timed branch reads its time.
    if (fafTime && !mapTime &&
        (plan.missedPointSeconds ? time - *fafTime >= *plan.missedPointSeconds
                                 : toGo <= plan.missedPointNm))
      mapTime = time;
    // This serves a climb at or after the MAP. An early one can't wait for mapTime and is set by
    // the next condition.
    if (profile.climbAt && mapTime && !climbTime && time >= *mapTime + *profile.climbAt)
      climbTime = time;
    // An early climb starts before the MAP has been passed, so the MAP's time is predicted from
    // the FAF. For a MAP 1.0 nm out that is (5 - 1) / 100 * 3600 = 144 s, and a climbAt of -20
    // starts the climb 124 s after the FAF.
    if (profile.climbAt && *profile.climbAt < 0 && !climbTime && fafTime &&
        time >= *fafTime +
                    (plan.missedPointSeconds
                         ? *plan.missedPointSeconds
                         : (kFafFromThresholdNm - plan.missedPointNm) / kGroundspeed * kHour) +
                    *profile.climbAt)
      climbTime = time;

    // With the present altitude as its own target the aircraft stays level until the descent point
    // is reached.
    double target = altitude;
    if (toGo <= kFafFromThresholdNm - profile.descentPastFafNm) {
      target = task.mdaFeet + profile.levelAboveMda;
      // Outside the fix the step-down's minimum is the floor, for example 900 + 20 = 920 ft, and
      // the descent resumes to 440 ft for an MDA of 420 once the fix is reached.
      if (profile.keepStepDown && task.stepDown && plan.stepDownNm && toGo > *plan.stepDownNm)
        target = task.stepDown->altitudeFeet + profile.levelAboveMda;
    }
    double verticalSpeed = 0;
    if (climbTime) {
      verticalSpeed = kClimbRate;
      altitude += kClimbRate / kMinute;
      // Only the heading turns; the positions stay on the centreline. Once past the MAP the
      // heading is no longer set here but keeps its turned value.
      if (profile.turnBeforeMap > 0 && !mapTime) heading = plan.course + profile.turnBeforeMap;
    } else if (altitude > target) {
      verticalSpeed = -kDescentRate;
      // The max stops the last step of 13.3 ft from overshooting, so the altitude lands exactly on
      // the target. The equality test for levelTime relies on this.
      altitude = std::max(target, altitude - kDescentRate / kMinute);
    }
    // Levelling at the step-down's minimum doesn't count, since that altitude differs from the
    // MDA's level.
    if (!climbTime && altitude == task.mdaFeet + profile.levelAboveMda && !levelTime)
      levelTime = time;
    TrackSample s;
    s.time = time;
    s.position = moved(plan.threshold, plan.course + 180, toGo);
    s.heading = heading;
    // The exercise's airspeed, not the 100 kt at which the positions move. The test of the timed
    // MAP needs the two to differ.
    s.airspeed = exercise.startAirspeed;
    s.altitude = altitude;
    // Five samples, 5 to 9 s after levelling off, are changed in the sample alone, so the flight
    // returns to its level by itself. With the default dip of 0 they lie exactly at the MDA, not
    // 20 ft above it.
    if (levelTime && time >= *levelTime + 5 && time < *levelTime + 10 && !climbTime)
      s.altitude = task.mdaFeet - profile.dipBelowMda;
    s.verticalSpeed = verticalSpeed;
    track.samples.push_back(s);
    // Past the MAP as timed and as the grading places it, whatever the speed drawn.
    const bool pastMap = mapTime && time >= *mapTime && toGo <= plan.missedPointNm;
    if (exercise.approach.runwayInSight && pastMap) break;
    // Forty seconds at 1,000 ft/min gain some 667 ft, enough to pass the 500 ft above the MDA that
    // the task asks for.
    if (climbTime && pastMap && time >= *climbTime + 40) break;
    // Bounds the loop for a profile that neither climbs nor has the runway in sight: it ends once
    // 12 nm are flown, just after 432 s.
    if (toGo < -3) break;
  }
  return track;
}

struct ProfileCase {
  const char* what;
  const char* code;
  Profile profile;
  Standard standard;
  CriterionId criterion;
  bool passed;
  double value;  // as judged
  // Less than the one-second step between samples, so a start time wrong by a whole second fails.
  // Cases in miles or with a steep descent give their own.
  double within = 0.6;
};

class ConstructedNonPrecision : public ::testing::TestWithParam<ProfileCase> {};

// Only the named criterion is checked here; a profile may fail others as well. The trace names the
// case, as the generated test names don't.
TEST_P(ConstructedNonPrecision, GradeWithTheKnownAnswer) {
  const ProfileCase& c = GetParam();
  const Exercise exercise = exerciseOf(c.code);
  const Track track = approachTrack(exercise, c.profile);
  const Grade grade = gradeAttempt(exercise, c.standard, track, false);
  SCOPED_TRACE(c.what);
  expectJudged(grade, c.criterion, c.passed, c.value, c.within);
}

constexpr Standard kFaa = Standard::Faa;
constexpr Standard kEasa = Standard::Easa;
constexpr auto kVorMissed = "APP-VOR-C270-MAPSTN-MDA480-MISSED-S5";
constexpr auto kLocStepDown = "APP-LOC-C090-MAPD1.0-MDA420-SD2.5/900-INSIGHT-S12";
constexpr auto kNdbTimed = "APP-NDB-C180-MAPTIME-MDA560-MISSED-S7";
// The 176 radial of the second VOR crosses the final 2.51 nm out.
constexpr auto kLocCrossRadial = "APP-LOC-C090-MAPD1.0-MDA420-SDR176/900-INSIGHT-S12";
// Profiles with a climb go with the MISSED and HOLD codes, those without one with INSIGHT, because
// the builder ends a runway-in-sight track at the MAP. Designated fields must keep the order of
// the struct.
constexpr Profile kFlown{.climbAt = 1.0};
constexpr Profile kInSight{};
constexpr Profile kDipped{.dipBelowMda = 50, .climbAt = 1.0};
constexpr Profile kHigh{.levelAboveMda = 80, .climbAt = 1.0};
constexpr Profile kLate{.climbAt = 5.0};
constexpr Profile kEarly{.climbAt = -20.0};
constexpr Profile kEarlyTurn{.climbAt = -20.0, .turnBeforeMap = 45};
constexpr Profile kStepLow{.keepStepDown = false};
constexpr Profile kLateDescent{.descentPastFafNm = 1, .climbAt = 1.0};

// Some flights appear under both standards to show where the limits part. The step-down flown low
// is 2.5 nm, or 90 s and 1,200 ft of descent, past the FAF at its fix; the cross radial's fix
// comes 0.01 nm sooner, about 5 ft higher, hence 95 rather than 100. An early missed approach is
// judged as 0 s after the MAP, not as -20.
INSTANTIATE_TEST_SUITE_P(
    NonPrecision, ConstructedNonPrecision,
    ::testing::Values(
        ProfileCase{"level 20 ft above the MDA to the MAP", kVorMissed, kFlown, kFaa,
                    CriterionId::AboveMda, true, 20},
        ProfileCase{"never below the MDA", kVorMissed, kFlown, kEasa, CriterionId::BelowMda, true,
                    0},
        ProfileCase{"50 ft below the MDA for 5 s fails", kVorMissed, kDipped, kFaa,
                    CriterionId::BelowMda, false, 50},
        ProfileCase{"50 ft below the MDA fails EASA too", kNdbTimed, kDipped, kEasa,
                    CriterionId::BelowMda, false, 50},
        ProfileCase{"80 ft above the MDA is within the ACS's +100", kVorMissed, kHigh, kFaa,
                    CriterionId::AboveMda, true, 80},
        ProfileCase{"80 ft above the MDA is beyond EASA's +50", kVorMissed, kHigh, kEasa,
                    CriterionId::AboveMda, false, 80},
        ProfileCase{"the missed approach begun 1 s after the MAP", kVorMissed, kFlown, kFaa,
                    CriterionId::MissedStartAfterMap, true, 1},
        ProfileCase{"the missed approach begun 5 s after the MAP is late", kVorMissed, kLate, kFaa,
                    CriterionId::MissedStartAfterMap, false, 5},
        ProfileCase{"an early missed approach flown straight to the MAP", kVorMissed, kEarly, kFaa,
                    CriterionId::TurnBeforeMap, true, 0},
        ProfileCase{"an early missed approach begins no later than the MAP", kNdbTimed, kEarly,
                    kEasa, CriterionId::MissedStartAfterMap, true, 0},
        ProfileCase{"an early missed approach that turns before the MAP fails", kVorMissed,
                    kEarlyTurn, kFaa, CriterionId::TurnBeforeMap, false, 45},
        ProfileCase{"the step-down's minimum kept to its fix", kLocStepDown, kInSight, kFaa,
                    CriterionId::StepDownAltitude, true, 0},
        ProfileCase{"a step-down crossed low fails", kLocStepDown, kStepLow, kFaa,
                    CriterionId::StepDownAltitude, false, 100, 15},
        ProfileCase{"a cross radial's minimum kept to its fix", kLocCrossRadial, kInSight, kEasa,
                    CriterionId::StepDownAltitude, true, 0},
        ProfileCase{"a cross radial's fix crossed low fails", kLocCrossRadial, kStepLow, kFaa,
                    CriterionId::StepDownAltitude, false, 95, 15},
        ProfileCase{"on the localizer to the MAP", kLocStepDown, kInSight, kEasa,
                    CriterionId::FinalLocalizerToMap, true, 0, 0.01},
        ProfileCase{"the descent begun at the FAF", kNdbTimed, kFlown, kFaa,
                    CriterionId::DescentFromFaf, true, 0, 0.03},
        ProfileCase{"the descent begun a mile past the FAF fails", kNdbTimed, kLateDescent, kFaa,
                    CriterionId::DescentFromFaf, false, 1, 0.03}));

TEST(ConstructedNonPrecisionApproach, TheMapByTimeFollowsTheGroundspeedAndEndsTheTask) {
  const Exercise timed = exerciseOf(kNdbTimed);
  const Track track = approachTrack(timed, kFlown);
  const Grade grade = gradeAttempt(timed, kFaa, track, false);
  // Built on the final course from its first sample, these flights have no vectors to judge.
  ASSERT_TRUE(eventOf(grade, EventKind::FinalApproachFix));
  ASSERT_TRUE(eventOf(grade, EventKind::MissedApproachPoint));
  // 5 / 100 * 3600 = 180 s, give or take one sample.
  EXPECT_NEAR(eventOf(grade, EventKind::MissedApproachPoint)->time -
                  eventOf(grade, EventKind::FinalApproachFix)->time,
              kFafFromThresholdNm / kGroundspeed * kHour, 1)
      << "5 nm at the groundspeed flown, not the one cleared";
  // Guards the check above: were the two speeds equal, it could not tell which one the MAP's time
  // follows.
  EXPECT_NE(timed.startAirspeed, kGroundspeed);
  for (const Criterion& criterion : grade.criteria)
    if (criterion.id != CriterionId::FinalVectorHeading) {
      EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.valueText;
    }
  EXPECT_TRUE(taskDone(timed, kFaa, track)) << "climbed 500 ft above the MDA past the MAP";

  // The same flight cut off before its climb has not done the task.
  Track cut = track;
  // Drops the climb from the end backwards and stops at the last level sample, so the track ends
  // just before the missed approach.
  while (cut.samples.back().verticalSpeed > 0)
    cut.samples.pop_back();
  EXPECT_FALSE(taskDone(timed, kFaa, cut));

  const Exercise inSight = exerciseOf(kLocStepDown);
  const Track landed = approachTrack(inSight, kInSight);
  EXPECT_TRUE(taskDone(inSight, kEasa, landed)) << "the runway in sight at the MAP";
  const Grade landedGrade = gradeAttempt(inSight, kEasa, landed, false);
  EXPECT_TRUE(eventOf(landedGrade, EventKind::StepDownFix));
  for (const Criterion& criterion : landedGrade.criteria)
    if (criterion.id != CriterionId::FinalVectorHeading) {
      EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.valueText;
    }
}

TEST(ConstructedNonPrecisionApproach, TheProfileShowsTheMinimumsTheMapAndWhereItWentLow) {
  const Exercise exercise = exerciseOf(kLocStepDown);
  const Track track = approachTrack(exercise, kStepLow);
  const Grade grade = gradeAttempt(exercise, kFaa, track, false);
  const std::optional<ApproachProfile> profile = approachProfile(exercise, kFaa, track, grade);
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->glideslope);
  // An assertion rather than an expectation, since the lines below index both entries. Each
  // minimum starts at its outer end: 900 ft from the FAF, then 420 ft from the fix at 2.5 nm.
  ASSERT_EQ(profile->minimums.size(), 2u) << "the step-down's segment, then the MDA's";
  EXPECT_EQ(profile->minimums[0].distanceNm, kFafFromThresholdNm);
  EXPECT_EQ(profile->minimums[0].altitude, 900);
  EXPECT_EQ(profile->minimums[1].distanceNm, 2.5);
  EXPECT_EQ(profile->minimums[1].altitude, 420);
  EXPECT_EQ(profile->missedPointNm, 1.0);
  // Other criteria may have marks too, so one mark of the step-down, outside the fix and under 900
  // ft, is enough.
  bool markedLow = false;
  for (const ProfileMark& mark : profile->failed)
    markedLow = markedLow || (mark.criterion == CriterionId::StepDownAltitude &&
                              mark.at.distanceNm > 2.5 && mark.at.altitude < 900);
  EXPECT_TRUE(markedLow) << "an x where it was lowest before the fix";
}

// The builder flies straight on for the whole climb, so the heading and hold criteria must fail
// while the start of the missed approach still passes. That shows the failure comes from the hold
// and not from a late climb.
TEST(ConstructedNonPrecisionApproach, AMissedApproachIntoTheHoldFlownStraightOnNeverHolds) {
  const Exercise exercise = exerciseOf("APP-VOR-C270-MAPSTN-MDA480-HOLD-S5");
  ASSERT_EQ(exercise.stations.size(), 2u) << "the holding fix beside the approach's station";
  const Track track = approachTrack(exercise, kFlown);
  const Grade grade = gradeAttempt(exercise, kFaa, track, false);
  EXPECT_EQ(grade.overall, Overall::Failed);
  EXPECT_EQ(criterionNamed(grade, criterionSpec(CriterionId::MissedHeading).storedName).valueText,
            "never turned to the fix");
  EXPECT_TRUE(
      criterionNamed(grade, criterionSpec(CriterionId::MissedStartAfterMap).storedName).passed);
  EXPECT_FALSE(criterionNamed(grade, criterionSpec(CriterionId::HoldEntry).storedName).passed);
  EXPECT_FALSE(taskDone(exercise, kFaa, track));
}

TEST(NonPrecisionPlan, EachMissedApproachPointLiesWhereItsCodeSays) {
  struct Case {
    const char* code;
    double missedPointNm;  // to the threshold
    std::optional<double> stepDownNm;
    const char* faf;
    const char* map;
  };
  // The distance in a code is not always the one to the threshold: with the VOR's FAF at D4.5 for
  // 5 nm, D1.5 lies 2.0 nm out and SD2.0 lies 2.5. A timed MAP is expected at the threshold
  // itself, 0 nm. The radial square to the final crosses midway, (5.0 + 1.0) / 2 = 3.0.
  const Case cases[] = {
      {"APP-VOR-C270-MAPSTN-MDA480-MISSED-S5", kOnFieldBeforeThresholdNm, std::nullopt, "D4.5", ""},
      {"APP-VOR-C270-MAPD1.5-MDA480-SD2.0/900-MISSED-S5", 2.0, 2.5, "D4.5", "D1.5"},
      {"APP-LOC-C090-MAPD1.0-MDA420-SD3.0/900-INSIGHT-S12", 1.0, 3.0, "D5.0", "D1.0"},
      {"APP-VOR-C090-MAPTIME-MDA420-SD2.0/900-INSIGHT-S12", 0, 3.0, "", "by time"},
      {"APP-NDB-C180-MAPTIME-MDA560-MISSED-S7", 0, std::nullopt, "", "by time"},
      // Square to the final from a VOR abeam the middle of the FAF to the MAP.
      {"APP-LOC-C090-MAPD1.0-MDA420-SDR180/900-INSIGHT-S12", 1.0, 3.0, "D5.0", "D1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Exercise exercise = exerciseOf(c.code);
    const FinalApproachPlan plan = finalApproachPlan(exercise);
    EXPECT_NEAR(plan.missedPointNm, c.missedPointNm, 1e-9);
    // Presence is compared first and the values only when both exist, so a missing or unexpected
    // step-down fails here without an empty optional being read.
    EXPECT_EQ(plan.stepDownNm.has_value(), c.stepDownNm.has_value());
    if (c.stepDownNm && plan.stepDownNm) {
      EXPECT_NEAR(*plan.stepDownNm, *c.stepDownNm, 1e-9);
    }
    // The FAF's name must begin with the expected text, while the MAP's need only contain it.
    EXPECT_EQ(finalApproachFixName(exercise).find(c.faf), 0u) << finalApproachFixName(exercise);
    EXPECT_NE(missedPointName(exercise).find(c.map), std::string::npos);
    EXPECT_EQ(plan.missedPointSeconds.has_value(),
              exercise.nonPrecision.missedPoint == MissedPoint::Time);
    EXPECT_NEAR(distanceToThreshold(plan, plan.threshold), 0, 1e-9);
  }
  EXPECT_EQ(minutesSeconds(200), "3:20");
  // 5 / 60 * 3600 = 300 s, so the table of times starts with 60 kt.
  EXPECT_EQ(missedPointTimes().front().seconds, 300) << "5 nm at 60 kt";
}

}  // namespace
}  // namespace norvane::grading
