// Approaches built sample by sample down the final approach course with known answers: on the
// glideslope all the way, low by a given share of full scale for 10 s, below the DA before the
// missed approach. Each is graded under both standards.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "grade_lookup.h"
#include "grading/criterion_table.h"
#include "grading/debrief_data.h"
#include "grading/ils_type.h"

namespace norvane::grading {
namespace {

constexpr double kGroundspeed = 100;  // knots, still air

struct Profile {
  double lowShare = 0;         // percent of full scale below the path ...
  double lowFromNm = 4;        // ... for 10 s from here
  double belowDaFeet = 0;      // how far below the DA the missed approach begins
  bool missedApproach = true;  // a climb at the end
};

// Samples a second apart along the centreline from 9 nm: level at the intercept altitude until
// the glideslope, down it to the DA (or below), then, for a missed approach, the climb.
Track approachTrack(const Exercise& exercise, const Profile& profile) {
  const Ils ils = runwayIls(exercise);
  const Position antenna = glideslopeAntenna(ils);
  Track track;
  double distance = 9;  // from the threshold
  double time = 0;
  double lowUntil = -1;
  const auto pathAltitude = [&](Position place, double degrees) {
    return std::tan(degrees * std::numbers::pi / 180) * distanceBetween(place, antenna) *
           kFeetPerNm;
  };
  const double descent =
      kGroundspeed / 60 * kFeetPerNm * std::tan(ils.glidePathDegrees * std::numbers::pi / 180);
  double altitude = kInterceptAltitudeFeet;
  bool descending = false;
  for (;; time += 1, distance -= kGroundspeed / 3600) {
    TrackSample s;
    s.time = time;
    s.position = moved(ils.threshold, ils.course + 180, distance);
    s.heading = ils.course;
    s.airspeed = exercise.startAirspeed;
    double onPath = pathAltitude(s.position, ils.glidePathDegrees);
    if (lowUntil < 0 && profile.lowShare > 0 && distance <= profile.lowFromNm) lowUntil = time + 10;
    if (time < lowUntil)
      onPath = pathAltitude(s.position, ils.glidePathDegrees - profile.lowShare / kPercent *
                                                                   kGlideslopeFullScaleDegrees);
    if (!descending && onPath <= kInterceptAltitudeFeet) descending = true;
    // Down to the DA (or below it) exactly, where the missed approach begins.
    const double lowest = kDecisionAltitudeFeet - profile.belowDaFeet;
    if (descending && onPath <= lowest) {
      // The last sample where the path meets that altitude.
      s.position =
          moved(antenna, ils.course + 180,
                lowest / std::tan(ils.glidePathDegrees * std::numbers::pi / 180) / kFeetPerNm);
      distance = -courseOffset(s.position, ils.threshold, ils.course).along;
      onPath = lowest;
    }
    if (descending) altitude = onPath;
    s.altitude = altitude;
    s.verticalSpeed = descending ? -descent : 0;
    track.samples.push_back(s);
    if (altitude <= lowest) break;
  }
  if (!profile.missedApproach) return track;
  // The climb at 1,000 ft/min straight ahead, to 500 ft above the DA.
  for (int second = 1; second <= 40; ++second) {
    TrackSample s = track.samples.back();
    s.time += 1;
    distance -= kGroundspeed / 3600;
    s.position = moved(ils.threshold, ils.course + 180, distance);
    s.altitude += 1000.0 / 60;
    s.verticalSpeed = 1000;
    track.samples.push_back(s);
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
  double within = 0.1;
};

class ConstructedApproaches : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ConstructedApproaches, GradeWithTheKnownAnswer) {
  const ProfileCase& c = GetParam();
  const Exercise exercise = exerciseOf(c.code);
  const Track track = approachTrack(exercise, c.profile);
  const Grade grade = gradeAttempt(exercise, c.standard, track, false);
  SCOPED_TRACE(c.what);
  expectJudged(grade, c.criterion, c.passed, c.value, c.within);
}

constexpr Standard kFaa = Standard::Faa;
constexpr Standard kEasa = Standard::Easa;
constexpr Profile kOnPath{0, 4, 0, true};
constexpr Profile kHalfLow{50, 4, 0, true};
constexpr Profile kSixtyLow{60, 4, 0, true};
constexpr Profile kBelowDa{0, 4, 40, true};

INSTANTIATE_TEST_SUITE_P(
    Ils, ConstructedApproaches,
    ::testing::Values(
        ProfileCase{"on the glideslope all the way", "ILS-C270-INSIGHT-S5", kOnPath, kFaa,
                    CriterionId::FinalGlideslope, true, 0},
        ProfileCase{"on the glideslope all the way", "ILS-C270-INSIGHT-S5", kOnPath, kEasa,
                    CriterionId::FinalLocalizer, true, 0},
        ProfileCase{"half scale low: within the ACS's three-quarters", "ILS-C090-INSIGHT-S7",
                    kHalfLow, kFaa, CriterionId::FinalGlideslope, true, 50},
        ProfileCase{"half scale low: EASA's limit itself", "ILS-C090-INSIGHT-S7", kHalfLow, kEasa,
                    CriterionId::FinalGlideslope, true, 50},
        ProfileCase{"60% low passes the ACS", "ILS-C090-INSIGHT-S7", kSixtyLow, kFaa,
                    CriterionId::FinalGlideslope, true, 60},
        ProfileCase{"60% low fails EASA's half scale", "ILS-C090-INSIGHT-S7", kSixtyLow, kEasa,
                    CriterionId::FinalGlideslope, false, 60},
        ProfileCase{"the missed approach begun at the DA", "ILS-C180-MISSED-S3", kOnPath, kFaa,
                    CriterionId::BelowDecisionAltitude, true, 0},
        ProfileCase{"40 ft below the DA before the missed approach", "ILS-C180-MISSED-S3", kBelowDa,
                    kFaa, CriterionId::BelowDecisionAltitude, false, 40},
        ProfileCase{"40 ft below the DA under EASA too", "ILS-C180-MISSED-S3", kBelowDa, kEasa,
                    CriterionId::BelowDecisionAltitude, false, 40},
        ProfileCase{"the descent below the DA delays the climb past 3 s", "ILS-C180-MISSED-S3",
                    kBelowDa, kFaa, CriterionId::MissedApproachStart, false, 4.5, 1}));

TEST(ConstructedApproach, PhasesAreMarkedAndTheProfileShowsWhereItFailed) {
  const Exercise exercise = exerciseOf("ILS-C090-INSIGHT-S7");
  const Track track = approachTrack(exercise, kSixtyLow);
  const Grade grade = gradeAttempt(exercise, Standard::Easa, track, false);
  ASSERT_TRUE(eventOf(grade, EventKind::GlideslopeCapture));
  ASSERT_TRUE(eventOf(grade, EventKind::DecisionAltitude));
  EXPECT_LT(eventOf(grade, EventKind::GlideslopeCapture)->time,
            eventOf(grade, EventKind::DecisionAltitude)->time);
  EXPECT_TRUE(taskDone(exercise, Standard::Easa, track)) << "the runway in sight at the DA";

  const std::optional<ApproachProfile> profile =
      approachProfile(exercise, Standard::Easa, track, grade);
  ASSERT_TRUE(profile);
  EXPECT_NEAR(profile->farthestNm, 9, 0.01);
  EXPECT_EQ(profile->decisionAltitude, kDecisionAltitudeFeet);
  EXPECT_NEAR(profile->bandDegrees, 0.35, 1e-9) << "half of the 0.7-degree full scale";
  ASSERT_FALSE(profile->failed.empty());
  const ProfileMark& mark = profile->failed.front();
  EXPECT_EQ(mark.criterion, CriterionId::FinalGlideslope);
  EXPECT_LE(mark.at.distanceNm, 4.0);
  EXPECT_GT(mark.at.distanceNm, 4.0 - 10 * kGroundspeed / 3600) << "within the 10 s flown low";

  EXPECT_FALSE(approachProfile(exerciseOf("VOR-R045-TO-I60-S4821"), Standard::Faa, track, grade))
      << "no profile without altitude";
}

}  // namespace
}  // namespace norvane::grading
