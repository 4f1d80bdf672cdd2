// An approach's arrival as its code spells it, on the ILS and on the non-precision approaches
// alike: each option read back as itself, a bad one refused naming what is accepted, where each
// flight starts, and what the clearance says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grade_lookup.h"
#include "grading/exercise_type.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"

namespace norvane::grading {
namespace {

std::string clearanceOf(const std::string& code) {
  std::string text;
  for (const std::string& line : clearanceText(exerciseOf(code))) {
    EXPECT_LE(line.size(), 60u) << line;
    text += line + " ";
  }
  return text;
}

TEST(ArrivalCode, EachArrivalReadsBackAsItselfAndVectorsSpellNothing) {
  struct Case {
    std::string code;
    ArrivalKind kind;
  };
  const std::vector<Case> cases = {
      {"ILS-C270-INSIGHT-S5", ArrivalKind::Vectors},
      {"ILS-C270-INSIGHT-PTL-S5", ArrivalKind::ProcedureTurn},
      {"ILS-C090-MISSED-PTR-D8-S12-WIND300/12", ArrivalKind::ProcedureTurn},
      {"ILS-C270-INSIGHT-HOLDR-S5", ArrivalKind::HoldInLieu},
      {"ILS-C360-MISSED-HOLDL-S7-HIDDENWIND090/10", ArrivalKind::HoldInLieu},
      {"ILS-C180-INSIGHT-ARC-D12-R090-S3", ArrivalKind::DmeArc},
      {"ILS-C045-INSIGHT-ARC-D8-R360-S3", ArrivalKind::DmeArc},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-S5", ArrivalKind::Vectors},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5", ArrivalKind::ProcedureTurn},
      {"APP-NDB-C090-MAPTIME-MDA560-MISSED-PTR-D8-S12-WIND300/12", ArrivalKind::ProcedureTurn},
      // The missed approach into the hold, and a hold in lieu of the procedure turn.
      {"APP-NDB-C180-MAPSTN-MDA560-HOLD-HOLDR-S7", ArrivalKind::HoldInLieu},
      {"APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-ARC-D12-R090-S3", ArrivalKind::DmeArc},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    const Exercise exercise = exerciseOf(row.code);
    EXPECT_EQ(exercise.approach.arrival.kind, row.kind);
    EXPECT_EQ(exerciseCode(exercise), row.code);
  }
  // The chart's usual distance is the default, written as nothing.
  EXPECT_EQ(exerciseCode(exerciseOf("ILS-C270-INSIGHT-PTL-D10-S5")), "ILS-C270-INSIGHT-PTL-S5");
  const Arrival turn = exerciseOf("ILS-C090-MISSED-PTR-D8-S12").approach.arrival;
  EXPECT_EQ(turn.side, TurnDirection::Right);
  EXPECT_EQ(turn.withinNm, 8);
  const Arrival arc = exerciseOf("ILS-C180-INSIGHT-ARC-D12-R090-S3").approach.arrival;
  EXPECT_EQ(arc.arcNm, 12);
  EXPECT_EQ(arc.arcRadial, 90);
}

TEST(ArrivalCode, EveryBadArrivalIsRefusedNamingWhatIsAccepted) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ILS-C270-INSIGHT-PT-S5", "arrival \"PT\": accepted PTL or PTR"},
      {"ILS-C270-INSIGHT-PTL-D4-S5", "procedure turn distance \"D4\": accepted D5 to D15"},
      {"ILS-C270-INSIGHT-PTL-D16-S5", "procedure turn distance \"D16\""},
      {"ILS-C270-INSIGHT-HOLDX-S5", "arrival \"HOLDX\""},
      {"ILS-C270-INSIGHT-ARC-D7-R180-S5", "arc distance \"D7\": accepted D8 to D15"},
      {"ILS-C270-INSIGHT-ARC-D12-S5", "radial the arc is joined on \"S5\""},
      // The final approach course 270 ends on the 090 radial.
      {"ILS-C270-INSIGHT-ARC-D12-R100-S5", "radial the arc is joined on \"R100\": accepted one 20"},
      {"ILS-C270-INSIGHT-ARC-D12-R270-S5", "radial the arc is joined on \"R270\""},
      {"ILS-C270-INSIGHT-PTL", "ends before its seed"},
      {"ILS-C270-INSIGHT-PTL-HOLDR-S5", "seed \"HOLDR\""},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTX-S5", "arrival \"PTX\": accepted PTL or PTR"},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-ARC-D12-R100-S5", "radial the arc is joined on"},
      // An NDB at the FAF has no DME to fly an arc by.
      {"APP-NDB-C200-MAPTIME-MDA560-MISSED-ARC-D12-R090-S5",
       "arrival \"ARC-D12-R090\": accepted no DME arc here"},
  };
  for (const auto& [code, named] : cases) {
    SCOPED_TRACE(code);
    const ParsedExercise result = parseExerciseCode(code);
    EXPECT_FALSE(result.exercise);
    EXPECT_NE(result.error.find(named), std::string::npos) << result.error;
  }
}

// A failed approach is reviewed with the same arrival on a fresh course; an arc as far round
// onto the new final approach course, so its code still reads.
TEST(ArrivalCode, AReviewKeepsTheArrivalAndItsCodeReadsBack) {
  for (const std::string code :
       {"ILS-C270-INSIGHT-PTR-D8-S5", "ILS-C270-MISSED-HOLDL-S5",
        "ILS-C270-INSIGHT-ARC-D12-R030-S5", "APP-NDB-C090-MAPTIME-MDA560-MISSED-PTR-D8-S12",
        "APP-VOR-C270-MAPSTN-MDA480-HOLD-HOLDL-S5",
        "APP-VOR-C270-MAPD1.0-MDA480-INSIGHT-ARC-D12-R030-S5"}) {
    SCOPED_TRACE(code);
    const Exercise failed = exerciseOf(code);
    const ExerciseTypeSpec& spec = exerciseTypeSpec(failed.type);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const Exercise review = spec.reviewLike(failed, seed, {});
      const Arrival& arrival = review.approach.arrival;
      EXPECT_EQ(arrival.kind, failed.approach.arrival.kind);
      EXPECT_EQ(arrival.side, failed.approach.arrival.side);
      EXPECT_EQ(arrival.withinNm, failed.approach.arrival.withinNm);
      const ParsedExercise again = parseExerciseCode(exerciseCode(review));
      ASSERT_TRUE(again.exercise) << again.error;
      EXPECT_EQ(*again.exercise, review);
    }
  }
}

TEST(ArrivalStart, EachArrivalStartsWhereItsProcedureBegins) {
  const Exercise turn = exerciseOf("ILS-C270-INSIGHT-PTL-S5");
  const ApproachLeg leg = ilsLeg(turn);
  // Outbound along the final approach course from the runway's side, toward the fix.
  EXPECT_NEAR(turn.startHeading, 90, 1e-9);
  const CourseOffset start = courseOffset(turn.startPlace, leg.fix, leg.inbound);
  EXPECT_GT(start.along, 0);
  EXPECT_NEAR(start.cross, 0, 1e-9);
  EXPECT_NEAR(distanceBetween(leg.fix, leg.dme), finalFixNm(runwayIls(turn)), 1e-9);
  EXPECT_NEAR(finalFixNm(runwayIls(turn)), 6.1, 0.05) << "where the glideslope meets 2000 ft";
  EXPECT_EQ(turn.startAltitude, kInterceptAltitudeFeet);

  // Toward the fix on the heading drawn.
  const Exercise hold = exerciseOf("ILS-C270-INSIGHT-HOLDR-S5");
  EXPECT_NEAR(angleDifference(bearingTo(hold.startPlace, ilsLeg(hold).fix), hold.startHeading), 0,
              1e-6);

  // On the arc at its radial, heading round it toward the final approach course's radial.
  const Exercise arc = exerciseOf("ILS-C270-INSIGHT-ARC-D12-R030-S5");
  EXPECT_NEAR(distanceBetween(arc.startPlace, arc.stations.front().place), 12, 1e-9);
  EXPECT_NEAR(bearingTo(arc.stations.front().place, arc.startPlace), 30, 1e-6);
  EXPECT_NEAR(arc.startHeading, 120, 1e-9) << "clockwise from 030 to 090";
  // Each needs longer than the vectors do.
  EXPECT_GT(turn.timeLimitSeconds, exerciseOf("ILS-C270-INSIGHT-S5").timeLimitSeconds);
}

// A non-precision approach's arrival is flown from its FAF, 5 nm out on the final course, on
// the station's DME; the vectors are drawn all the same, so nothing else drawn changes.
TEST(ArrivalStart, ANonPrecisionApproachArrivesAtItsFinalApproachFix) {
  const Exercise vectors = exerciseOf("APP-VOR-C270-MAPSTN-MDA480-INSIGHT-S5");
  const Exercise turn = exerciseOf("APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5");
  const ApproachLeg leg = nonPrecisionLeg(turn);
  const FinalApproachPlan plan = finalApproachPlan(turn);
  EXPECT_NEAR(distanceToThreshold(plan, leg.fix), kFafFromThresholdNm, 1e-9);
  EXPECT_NEAR(distanceBetween(leg.fix, leg.dme), 4.5, 1e-9) << "the VOR on the field";
  EXPECT_NEAR(turn.startHeading, 90, 1e-9);
  const CourseOffset start = courseOffset(turn.startPlace, leg.fix, leg.inbound);
  EXPECT_GT(start.along, 0);
  EXPECT_NEAR(start.cross, 0, 1e-9);
  EXPECT_EQ(turn.approach.vectorHeading, vectors.approach.vectorHeading);
  EXPECT_EQ(turn.stations, vectors.stations);
  EXPECT_GT(turn.timeLimitSeconds, vectors.timeLimitSeconds);

  // From an NDB at the FAF the fix is the NDB itself.
  const Exercise ndb = exerciseOf("APP-NDB-C090-MAPTIME-MDA560-MISSED-PTR-S12");
  EXPECT_NEAR(distanceBetween(nonPrecisionLeg(ndb).fix, taskStation(ndb).place), 0, 1e-9);

  const Exercise arc = exerciseOf("APP-VOR-C270-MAPD1.0-MDA480-INSIGHT-ARC-D12-R030-S5");
  EXPECT_NEAR(distanceBetween(arc.startPlace, taskStation(arc).place), 12, 1e-9);
  EXPECT_NEAR(bearingTo(taskStation(arc).place, arc.startPlace), 30, 1e-6);
}

TEST(ArrivalClearance, SaysHowToArriveAsAnApproachClearanceWould) {
  const std::string turn = clearanceOf("ILS-C270-INSIGHT-PTL-S5");
  EXPECT_NE(turn.find("Cleared ILS runway 27 approach"), std::string::npos) << turn;
  EXPECT_NE(turn.find("Cross FAF D6.1 outbound at 2000 ft, procedure turn north side of the 090 "
                      "course outbound, within 10 nm of FAF D6.1"),
            std::string::npos)
      << turn;
  EXPECT_EQ(turn.find("Fly heading"), std::string::npos) << "no vectors: " << turn;

  const std::string right = clearanceOf("ILS-C270-INSIGHT-PTR-D8-S5");
  EXPECT_NE(right.find("south side"), std::string::npos) << right;
  EXPECT_NE(right.find("within 8 nm"), std::string::npos) << right;

  const std::string hold = clearanceOf("ILS-C270-MISSED-HOLDR-S5");
  EXPECT_NE(hold.find("hold in lieu of the procedure turn, east of FAF D6.1, inbound course 270, "
                      "right turns"),
            std::string::npos)
      << hold;

  const std::string arc = clearanceOf("ILS-C270-INSIGHT-ARC-D12-R030-S5");
  EXPECT_NE(arc.find("Via the 12 DME arc clockwise from the 030 radial"), std::string::npos) << arc;

  const std::string vectors = clearanceOf("ILS-C270-INSIGHT-S5");
  EXPECT_NE(vectors.find("Fly heading"), std::string::npos) << vectors;

  // A non-precision approach names its fix as the pilot identifies it.
  const Exercise vor = exerciseOf("APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5");
  const std::string cleared = clearanceOf(exerciseCode(vor));
  EXPECT_NE(cleared.find("Cleared RWY 27 VOR approach"), std::string::npos) << cleared;
  EXPECT_NE(cleared.find("Cross D4.5 " + taskStation(vor).name +
                         " outbound at 2000 ft, procedure turn north side of the 090 course"),
            std::string::npos)
      << cleared;
  EXPECT_NE(cleared.find("descend to the MDA, 480 ft"), std::string::npos) << cleared;
  EXPECT_EQ(cleared.find("Fly heading"), std::string::npos) << "no vectors: " << cleared;
}

}  // namespace
}  // namespace norvane::grading
