/*
 * Checks that an exercise code and the exercise it stands for carry the same information. Codes
 * are parsed and written back, bad codes are matched against their error messages, and random
 * exercises are drawn from a seed, turned into a code and parsed again to the same exercise.
 * Further tests fly the drawn starts with a flight builder to see that the geometry works, and
 * read the clearance text for what the pilot is told. Much of an exercise, such as its stations
 * and start place, is not spelled in the code but follows from the seed, so the order in which
 * values are drawn matters to these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "flight_builder.h"
#include "grading/exercise.h"
#include "grading/exercise_type.h"
#include "grading/hold_entry.h"

namespace norvane::grading {
namespace {

// The character goes through unsigned char because std::tolower has undefined behaviour for
// negative values other than EOF, which a plain char can hold.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// ASSERT macros need a function returning void, so a refused code is recorded as a failure here
// and a default exercise is returned. The calling test then runs on with that default, and its
// later failures may only be echoes of the first one.
Exercise parsed(const std::string& code) {
  const ParsedExercise result = parseExerciseCode(code);
  if (!result.exercise) ADD_FAILURE() << result.error;
  return result.exercise.value_or(Exercise{});
}

TEST(ExerciseCode, EveryKindOfCodeReadsBackAsItself) {
  // These are written exactly as the writer spells them, with three-digit radials and headings,
  // options in their fixed order and no needless zeros, since the text must come back unchanged. A
  // new option or exercise type belongs here as well.
  const std::vector<std::string> codes = {
      "VOR-R045-TO-I60-S4821",
      "VOR-R360-FROM-I30-S0",
      "VOR-R001-TO-I90-S999999-WIND270/15",
      "NDB-HOME-S7",
      "NDB-B120-TO-I45-S7-HIDDENWIND090/40",
      "NDB-B300-FROM-I35-S12",
      "HOLD-NDB-R030-RIGHT-H250-S12",
      "HOLD-VOR-R180-LEFT-H001-S3-WIND360/5",
      "HOLD-VOR-R270-RIGHT-DIRECT-S5",
      "HOLD-NDB-R090-LEFT-TEARDROP-S5",
      "HOLD-VOR-R135-RIGHT-PARALLEL-S5",
      "HOLD-NDB-R315-LEFT-EDGE-S77-HIDDENWIND200/25",
      "ARC-R090-D10-R180-S5",
      "ARC-R350-D4-R030-S6",
      "ARC-R180-D12-R020-S8-WIND045/10",
      "ORIENT-S99",
      "ORIENT-S1-HIDDENWIND120/20",
      "TIME-NDB-S42",
      "TIME-VOR-S42-WIND010/12",
      "ALT-LEVEL-A3000-S5",
      "ALT-DESCENT-V500-A2000-S7-WIND250/20",
      "ALT-FIX-R090-D10-A3000-S9",
      "ALT-FIX-R360-D3-A9000-S0-HIDDENWIND180/10",
      "TURN-LEFT-H090-S5",
      "TURN-RIGHT-H360-S0-WIND180/10",
      "VOR-R045-TO-I60-S4821-FAILHDG",
      "NDB-HOME-S7-FAILADF90",
      "HOLD-VOR-R030-RIGHT-DIRECT-S8-WIND270/15-FAILDME3600",
      "ARC-R090-D10-R180-S5-FAILVOR1",
      "APP-VOR-C270-MAPSTN-MDA500-SD3.0/900-MISSED-S1",
      "APP-VOR-C270-MAPSTN-MDA500-SDR180/900-MISSED-S1",
      "APP-VOR-C090-MAPD1.0-MDA480-SDR360/1000-HOLD-S37",
      "APP-NDB-C200-MAPTIME-MDA560-SDR290/900-MISSED-S32-WIND170/15",
  };
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const Exercise exercise = parsed(code);
    EXPECT_EQ(exerciseCode(exercise), code);
    // Codes may be typed in lower case, yet the result must equal the exercise read from capitals.
    const ParsedExercise lower = parseExerciseCode(lowercase(code));
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(lower.exercise) << lower.error;
    EXPECT_EQ(*lower.exercise, exercise);
  }
}

TEST(ExerciseCode, TheCodeSpellsWhatTheExerciseHolds) {
  const Exercise hold = parsed("HOLD-NDB-R030-LEFT-H250-S12-HIDDENWIND270/15");
  EXPECT_EQ(hold.type, ExerciseType::Hold);
  EXPECT_EQ(hold.stationKind, StationKind::Ndb);
  EXPECT_EQ(hold.hold.radial, 30);
  EXPECT_EQ(hold.hold.turns, TurnDirection::Left);
  EXPECT_EQ(hold.hold.arrivalHeading, 250);
  ASSERT_TRUE(hold.wind);
  // The extra parentheses keep the comma inside the braces from being taken as a separator of
  // macro arguments.
  EXPECT_EQ(*hold.wind, (Wind{270, 15}));
  EXPECT_TRUE(hold.windHidden);
  // The hold starts on the arrival heading itself; the wind does not change the heading, only
  // where the start has to be.
  EXPECT_DOUBLE_EQ(hold.startHeading, 250);

  const Exercise inbound = parsed("VOR-R045-TO-I60-S4821");
  // Radials are named outward, so flying TO on radial 045 tracks 045 + 180 = 225, and FROM tracks
  // 045. An NDB code with TO already names the bearing to the station, so 120 stays 120.
  EXPECT_DOUBLE_EQ(trackedCourse(inbound), 225);
  EXPECT_DOUBLE_EQ(trackedCourse(parsed("VOR-R045-FROM-I60-S4821")), 45);
  EXPECT_DOUBLE_EQ(trackedCourse(parsed("NDB-B120-TO-I45-S7")), 120);
  // The intercept angle has no sign in the code. The absolute difference accepts a start to either
  // side of the course.
  EXPECT_DOUBLE_EQ(std::abs(angleDifference(inbound.startHeading, 225)), 60);
  EXPECT_TRUE(parsed("ARC-R090-D10-R180-S5").arc.clockwise());

  const Exercise ils = parsed("ILS-C270-MISSED-S5-WIND300/12");
  EXPECT_EQ(ils.type, ExerciseType::IlsApproach);
  EXPECT_EQ(ils.approach.course, 270);
  EXPECT_FALSE(ils.approach.runwayInSight);
  EXPECT_EQ(ils.stations.front().kind, StationKind::Ils);
  EXPECT_TRUE(parsed("ILS-C270-INSIGHT-S5").approach.runwayInSight);
  EXPECT_DOUBLE_EQ(std::abs(angleDifference(ils.startHeading, 270)), 30) << "vectors at 30 deg";
  EXPECT_EQ(ils.startAltitude, 2000.0);
  // The arc goes the shorter way round: from 030 to 350 is 40 degrees anticlockwise through north,
  // although 350 is the larger number.
  EXPECT_FALSE(parsed("ARC-R030-D10-R350-S5").arc.clockwise());

  const Exercise fix = parsed("ALT-FIX-R090-D10-A3000-S9");
  EXPECT_EQ(fix.type, ExerciseType::Altitude);
  EXPECT_EQ(fix.altitude.manoeuvre, AltitudeManoeuvre::CrossFix);
  EXPECT_EQ(fix.altitude.radial, 90);
  EXPECT_EQ(fix.altitude.distanceNm, 10);
  EXPECT_EQ(fix.altitude.altitude, 3000);
  // The start lies beyond the fix on radial 090, so flying to the station means the reciprocal,
  // 270.
  EXPECT_DOUBLE_EQ(fix.startHeading, 270) << "inbound on the radial";
  EXPECT_GT(distanceBetween(fix.startPlace, fix.stations.front().place), 10) << "beyond the fix";
  ASSERT_TRUE(fix.startAltitude);
  // The crossing altitude is 3000, and the least descent of 1000 makes 4000 the lowest start.
  EXPECT_GE(*fix.startAltitude, 4000) << "a descent of 1000 to 2000 ft to the fix";
  const Exercise descent = parsed("ALT-DESCENT-V700-A2000-S7");
  EXPECT_EQ(descent.altitude.manoeuvre, AltitudeManoeuvre::Descent);
  EXPECT_EQ(descent.altitude.rate, 700);
  ASSERT_TRUE(descent.startAltitude);
  EXPECT_GT(*descent.startAltitude, 2000) << "a descent starts above";

  const Exercise turn = parsed("TURN-RIGHT-H090-S5");
  EXPECT_EQ(turn.turn.turns, TurnDirection::Right);
  EXPECT_EQ(turn.turn.heading, 90);
  EXPECT_FALSE(turn.failure) << "the turn's own failure is the type's, not the code's option";
  EXPECT_TRUE(failedAtStart(turn).has(Instrument::HeadingIndicator));
  // Subtracting the start heading from the target gives the angle of a right turn; a left turn
  // would need the reverse. A start on 330, for example, gives 90 - 330 = -240, normalized to 120.
  // The turn must come out between 45 and 180 degrees in steps of 15.
  const double turned = normalizeDegrees(90 - turn.startHeading);
  EXPECT_TRUE(turned >= 45 && turned <= 180 && std::fmod(turned, 15) == 0) << turned;

  const Exercise homing = parsed("NDB-HOME-S7-FAILADF90");
  // The number after the instrument becomes the time of the failure, so the ADF still works at the
  // start. Without a number, as with FAILHDG below, the time is 0.
  EXPECT_EQ(homing.failure, (ScheduledFailure{Instrument::Adf, 90}));
  EXPECT_FALSE(failedAtStart(homing).any());
  EXPECT_EQ(homing.stationKind, StationKind::Ndb) << "the task is still flown on the NDB";
  // An ADF failure changes the station the task uses to one that has a VOR too; a heading
  // indicator failure leaves it a plain NDB.
  EXPECT_EQ(taskStation(homing).kind, StationKind::VorDmeNdb) << "with a VOR to go on by";
  EXPECT_EQ(taskStation(parsed("NDB-HOME-S7-FAILHDG")).kind, StationKind::Ndb);
  EXPECT_EQ(parsed("VOR-R045-TO-I60-S4821-FAILHDG").failure,
            (ScheduledFailure{Instrument::HeadingIndicator, 0}));

  // A cross radial's VOR, a VOR of its own name, stands between the approach's station and the
  // holding fix, which stays the last station.
  const Exercise crossed = parsed("APP-VOR-C090-MAPD1.0-MDA480-SDR360/1000-HOLD-S37");
  ASSERT_TRUE(crossed.nonPrecision.stepDown);
  EXPECT_EQ(crossed.nonPrecision.stepDown->crossRadial, 360);
  EXPECT_EQ(crossed.nonPrecision.stepDown->altitudeFeet, 1000);
  ASSERT_EQ(crossed.stations.size(), 3u);
  EXPECT_EQ(crossed.stations[1].kind, StationKind::Vor);
  EXPECT_NE(crossed.stations[1].name, crossed.stations[0].name);
  EXPECT_NE(crossed.stations[1].name, crossed.stations[2].name);
  // The same code without its step-down fix. Adding the cross radial's VOR must not disturb what
  // the seed draws for the rest, so the holding fix and the start place have to be identical,
  // although the fix moves from index 1 to index 2.
  const Exercise plain = parsed("APP-VOR-C090-MAPD1.0-MDA480-HOLD-S37");
  EXPECT_EQ(crossed.stations[2], plain.stations[1]) << "the holding fix drawn as without it";
  EXPECT_EQ(crossed.startPlace, plain.startPlace);
  std::string clearance;
  // The lines are joined with spaces so that a phrase broken across two of them can still be
  // found.
  for (const std::string& line : clearanceText(crossed))
    clearance += line + " ";
  const std::string vor = crossed.stations[1].name;
  EXPECT_NE(clearance.find("Not below 1000 ft before R360 " + vor + ", where the 360 radial of " +
                           vor + " VOR (no DME) crosses the final (N selects it)."),
            std::string::npos)
      << clearance;
}

// A message must quote the part that was refused, and the quoted part shows how far the parser
// got. Fields are split at hyphens, so a seed typed as S-1 is reported as a bare S, and a doubled
// hyphen as an empty seed.
TEST(ExerciseCode, EveryBadCodeIsRefusedNamingWhatIsAccepted) {
  // The expected text is a fragment, not the whole message. Some rows spell out the accepted
  // values and others check just the quoted part.
  struct Case {
    std::string code;
    std::string named;  // what the message must say
  };
  // Numeric rows mostly sit just outside a range, such as A900 and A9100 around A1000 to A9000.
  // Spellings like S01, D08 and MAPD1 are refused so that one value has one spelling, and a wind
  // after a failure is out of order. The step-down radials depend on the seed: with S1 the
  // crossing ranges are 157 to 203 and its reciprocal 337 to 023, so a change in what a seed draws
  // alters those messages. Control characters are shown as question marks and very long text is
  // cut.
  const std::vector<Case> cases = {
      {"", "exercise type \"\": accepted VOR, NDB, HOLD, ARC, ORIENT, TIME, ILS, ALT, TURN or APP"},
      {"ALT-CLIMB-A3000-S1", "altitude task \"CLIMB\": accepted LEVEL, DESCENT-V500 or FIX"},
      {"ALT-LEVEL-A3050-S1", "altitude \"A3050\": accepted A1000 to A9000 feet, in hundreds"},
      {"ALT-LEVEL-A900-S1", "altitude \"A900\""},
      {"ALT-LEVEL-A9100-S1", "altitude \"A9100\""},
      {"ALT-LEVEL-3000-S1", "altitude \"3000\""},
      {"ALT-LEVEL-S1", "altitude \"S1\""},
      {"ALT-DESCENT-A2000-S1", "descent rate \"A2000\": accepted V300 to V1500"},
      {"ALT-DESCENT-V250-A2000-S1", "descent rate \"V250\""},
      {"ALT-DESCENT-V1600-A2000-S1", "descent rate \"V1600\""},
      {"ALT-FIX-D10-A3000-S1", "fix radial \"D10\": accepted R001 to R360"},
      {"ALT-FIX-R090-D2-A3000-S1", "fix distance \"D2\": accepted D3 to D20"},
      {"ALT-FIX-R090-D21-A3000-S1", "fix distance \"D21\""},
      {"ALT-FIX-R090-D10", "ends before its altitude"},
      {"TURN-UP-H090-S1", "turn direction \"UP\": accepted RIGHT or LEFT"},
      {"TURN-LEFT-H000-S1", "heading \"H000\""},
      {"TURN-LEFT-S1", "heading \"S1\""},
      {"ORIENT-S1-FAILGPS", "failure \"FAILGPS\": accepted FAIL and VOR, ADF, DME or HDG"},
      {"ORIENT-S1-FAILVOR0", "failure \"FAILVOR0\""},
      {"ORIENT-S1-FAILVOR3601", "failure \"FAILVOR3601\""},
      {"ORIENT-S1-FAILVOR090", "failure \"FAILVOR090\""},
      {"ORIENT-S1-FAILVOR-WIND270/15", "\"WIND270/15\" after the end of the code"},
      {"ORIENT-S1-FAILVOR-FAILADF", "\"FAILADF\" after the end of the code"},
      {"APP-ADF-C270-MAPSTN-MDA500-MISSED-S1", "approach aid \"ADF\": accepted NDB, VOR or LOC"},
      {"APP-VOR-C000-MAPSTN-MDA500-MISSED-S1", "final approach course \"C000\""},
      {"APP-VOR-C270-MAP-MDA500-MISSED-S1", "missed approach point \"MAP\": accepted MAPSTN"},
      {"APP-VOR-C270-MAPD0.4-MDA500-MISSED-S1", "missed approach point \"MAPD0.4\""},
      {"APP-VOR-C270-MAPD3.1-MDA500-MISSED-S1", "missed approach point \"MAPD3.1\""},
      {"APP-VOR-C270-MAPD1-MDA500-MISSED-S1", "missed approach point \"MAPD1\""},
      {"APP-LOC-C270-MAPSTN-MDA500-MISSED-S1", "MAPD1.0 or MAPTIME for a localizer"},
      {"APP-VOR-C270-MAPSTN-MDA200-MISSED-S1", "MDA \"MDA200\": accepted MDA250 to MDA1500"},
      {"APP-VOR-C270-MAPSTN-MDA1600-MISSED-S1", "MDA \"MDA1600\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SD3.0/400-MISSED-S1",
       "step-down fix \"SD3.0/400\": accepted SD3.0/900"},
      {"APP-VOR-C270-MAPSTN-MDA500-SD3.0/2000-MISSED-S1", "step-down fix \"SD3.0/2000\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SD3.0-MISSED-S1", "step-down fix \"SD3.0\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SD4.5/900-MISSED-S1", "step-down fix \"SD4.5/900\""},
      {"APP-LOC-C270-MAPD2.0-MDA500-SD1.5/900-MISSED-S1", "step-down fix \"SD1.5/900\""},
      {"APP-NDB-C270-MAPTIME-MDA500-SD2.0/900-MISSED-S1", "this NDB has no DME"},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR45/900-MISSED-S1",
       "step-down fix \"SDR45/900\": accepted SD3.0/900 (a DME distance) or SDR045/900"},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR000/900-MISSED-S1", "step-down fix \"SDR000/900\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR361/900-MISSED-S1", "step-down fix \"SDR361/900\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR/900-MISSED-S1", "step-down fix \"SDR/900\""},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR180/400-MISSED-S1", "step-down fix \"SDR180/400\""},
      // Along the final course, and across it outside the FAF to the MAP.
      {"APP-VOR-C270-MAPSTN-MDA500-SDR270/900-MISSED-S1",
       "step-down fix \"SDR270/900\": accepted a radial of DUNMO that crosses the final between "
       "the FAF and the MAP, 157 to 203 with this seed"},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR090/900-MISSED-S1", "337 to 023 with this seed"},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR150/900-MISSED-S1", "157 to 203 with this seed"},
      {"APP-VOR-C270-MAPSTN-MDA500-SDR210/900-MISSED-S1", "157 to 203 with this seed"},
      {"APP-VOR-C270-MAPSTN-MDA500-S1", "weather at the MAP \"S1\": accepted INSIGHT"},
      {"APP-VOR-C270-MAPSTN-MDA500-MISSED", "ends before its seed"},
      {"LOC-C045-INSIGHT-S1", "exercise type \"LOC\""},
      {"ILS-R045-INSIGHT-S1", "final approach course \"R045\": accepted C001 to C360"},
      {"ILS-C000-INSIGHT-S1", "final approach course \"C000\""},
      {"ILS-C045-S1",
       "weather at the DA \"S1\": accepted INSIGHT (the runway in sight), MISSED (the missed "
       "approach straight ahead) or HOLD (the missed approach into the hold)"},
      {"ILS-C045", "ends before its weather at the DA"},
      {"ILS-C045-MISSED", "ends before its seed"},
      {"VOR", "ends before its radial"},
      {"VOR-R000-TO-I60-S1", "radial \"R000\": accepted R001 to R360"},
      {"VOR-R361-TO-I60-S1", "radial \"R361\""},
      {"VOR-R45-TO-I60-S1", "radial \"R45\""},
      {"VOR-R045-IN-I60-S1", "direction \"IN\": accepted TO or FROM"},
      {"VOR-R045-TO-I25-S1", "intercept angle \"I25\": accepted I30 to I90"},
      {"VOR-R045-TO-I95-S1", "intercept angle \"I95\""},
      {"VOR-R045-TO-I60", "ends before its seed"},
      {"VOR-R045-TO-I60-S", "seed \"S\": accepted S0 to S999999"},
      {"VOR-R045-TO-I60-S01", "seed \"S01\""},
      {"VOR-R045-TO-I60-S1000000", "seed \"S1000000\""},
      {"VOR-R045-TO-I60-S-1", "seed \"S\""},
      {"NDB-R045-TO-I60-S1", "NDB task \"R045\": accepted HOME or B001 to B360"},
      {"HOLD-DME-R030-RIGHT-H250-S1", "station \"DME\": accepted VOR or NDB"},
      {"HOLD-VOR-R030-UP-H250-S1", "turns \"UP\": accepted RIGHT or LEFT"},
      {"HOLD-VOR-R030-RIGHT-X250-S1", "arrival \"X250\""},
      {"HOLD-VOR-R030-RIGHT-H400-S1", "arrival heading \"H400\""},
      {"ARC-R090-D3-R180-S1", "arc distance \"D3\": accepted D4 to D12"},
      {"ARC-R090-D13-R180-S1", "arc distance \"D13\""},
      {"ARC-R090-D08-R180-S1", "arc distance \"D08\""},
      {"ARC-R090-D8-R100-S1", "final radial \"R100\""},
      {"ARC-R090-D8-R270-S1", "final radial \"R270\""},
      {"TIME-ADF-S1", "station \"ADF\""},
      {"ORIENT-S1-WIND270", "wind \"WIND270\": accepted WIND270/15 or HIDDENWIND270/15"},
      {"ORIENT-S1-WIND270/0", "wind \"WIND270/0\""},
      {"ORIENT-S1-WIND270/41", "wind \"WIND270/41\""},
      {"ORIENT-S1-WIND000/10", "wind \"WIND000/10\""},
      {"ORIENT-S1-BREEZE", "wind \"BREEZE\""},
      {"ORIENT-S1-WIND270/15-EXTRA", "\"EXTRA\" after the end of the code"},
      {"ORIENT--S1", "seed \"\""},
      {"ORIENT-S1\n\x1b[2J", "seed \"S1??[2J\""},
      {std::string(60, 'X'), "type \"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...\""},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(bad.code);
    const ParsedExercise result = parseExerciseCode(bad.code);
    // A refused code yields no exercise at all, not a partly filled one.
    EXPECT_FALSE(result.exercise);
    EXPECT_NE(result.error.find(bad.named), std::string::npos) << result.error;
    // The general example accompanies the specific complaint in all these cases.
    EXPECT_NE(result.error.find("Codes look like VOR-R045-TO-I60-S4821"), std::string::npos);
    // One case has a newline in the code itself, so this also proves that typed text cannot break
    // the message into two lines.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line on stderr";
  }
}

// Every type of the table, so a type added there is drawn, written and read back here too.
std::vector<ExerciseType> allTypes() {
  std::vector<ExerciseType> types;
  for (const ExerciseTypeSpec* spec : exerciseTypes())
    types.push_back(spec->type);
  return types;
}

// Each type has one row, found by its id, with a code word no other type starts with and help
// that fits the help screen.
TEST(ExerciseTypes, EachTypeHasOneRowAndAWordOfItsOwn) {
  const std::vector<ExerciseType> types = allTypes();
  for (std::size_t i = 0; i < types.size(); ++i) {
    const ExerciseTypeSpec& spec = exerciseTypeSpec(types[i]);
    EXPECT_EQ(spec.type, types[i]);
    // A count of 1 catches a type entered twice, which the lookup by type would not show.
    EXPECT_EQ(std::count(types.begin(), types.end(), types[i]), 1);
    for (std::size_t j = 0; j < types.size(); ++j) {
      if (j != i) {
        EXPECT_NE(spec.codeWord, exerciseTypeSpec(types[j]).codeWord);
      }
    }
    EXPECT_FALSE(spec.help.front().empty()) << spec.name;
    // Later help lines may be empty; the width limit is the only demand on them.
    for (const std::string_view help : spec.help)
      EXPECT_LE(help.size(), kHelpLineWidth) << help;
    const Exercise drawn = randomExercise(types[i], 1);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The hyphen makes the word end there, so a longer word beginning the same way would
    // not pass.
    EXPECT_EQ(exerciseCode(drawn).rfind(std::string(spec.codeWord) + "-", 0), 0u);
  }
}

TEST(RandomExercise, EveryDrawnExerciseGivesItsCodeAndTheCodeGivesTheSameFlight) {
  // Four settings: the defaults, a given wind, a hidden wind and a hold arrival near a sector
  // edge. They are tried on all types, so an option that does not concern a type must still leave
  // a valid code.
  std::vector<RandomOptions> options(4);
  options[1].wind = true;
  options[2].wind = true;
  options[2].hideWind = true;
  options[3].holdArrival = HoldArrival::Edge;
  for (const ExerciseType type : allTypes()) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      for (const RandomOptions& option : options) {
        // The factor spreads the 40 seeds out; the largest is 39 * 7919 = 308841, below the limit
        // of 999999 for a code.
        const Exercise drawn = randomExercise(type, seed * 7919, option);
        const std::string code = exerciseCode(drawn);
        SCOPED_TRACE(code);
        // The options are not given to the parser. Whatever they changed in the drawn exercise
        // therefore has to be recoverable from the code and its seed.
        EXPECT_EQ(parsed(code), drawn);
        EXPECT_EQ(randomExercise(type, seed * 7919, option), drawn) << "the same seed, again";
        EXPECT_EQ(drawn.wind.has_value(), option.wind);
        EXPECT_GT(drawn.timeLimitSeconds, 0);
        ASSERT_FALSE(drawn.stations.empty());
        EXPECT_GT(distanceBetween(drawn.startPlace, drawn.stations.front().place), 1.0);
        std::string clearance;
        for (const std::string& line : clearanceText(drawn)) {
          // The limit applies to single lines, so it is checked before they are joined for the
          // searches below.
          EXPECT_LE(line.size(), 60u) << line;
          clearance += line + " ";
        }
        // The pilot has to be told which station to use, so its name must appear whatever the
        // type.
        EXPECT_NE(clearance.find(drawn.stations.front().name), std::string::npos) << clearance;
        if (type == ExerciseType::Hold) {
          EXPECT_NE(clearance.find(drawn.hold.turns == TurnDirection::Right ? "right turns"
                                                                            : "left turns"),
                    std::string::npos)
              << clearance;
        }
      }
    }
  }
  // Seeds past the largest wrap round to 0: kMaxSeed + 1 becomes 0, and so kMaxSeed + 5 becomes 4.
  EXPECT_EQ(randomExercise(ExerciseType::Hold, kMaxSeed + 5).seed, 4u);
}

TEST(RandomExercise, CourseStartsNeedAnInterceptOfThirtyToNinetyDegreesFromBeyondFullScale) {
  for (const ExerciseType type : {ExerciseType::VorRadial, ExerciseType::NdbBearing}) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      const Exercise exercise = randomExercise(type, seed);
      // Homing has no course to intercept, so the angle and the needle mean nothing for it.
      if (exercise.course.homing) continue;
      SCOPED_TRACE(exerciseCode(exercise));
      const double course = trackedCourse(exercise);
      // The absolute value serves starts on both sides of the course. The bounds match the I30 to
      // I90 that a code accepts.
      const double intercept = std::abs(angleDifference(exercise.startHeading, course));
      EXPECT_GE(intercept, 30);
      EXPECT_LE(intercept, 90);
      const double deviation =
          angularDeviation(exercise.startPlace, exercise.stations.front().place, course);
      // Ten degrees is full deflection of a VOR needle. Starting beyond it means the needle has to
      // come alive during the intercept.
      EXPECT_GT(std::abs(deviation), 10.0) << "the needle starts pegged";
      // Flying the start heading closes on the course.
      FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed);
      // The angle alone does not show that the aircraft turns towards the course; a start on the
      // wrong side would have the same angle. A stretch of straight flight must therefore make the
      // deviation smaller.
      flight.straight(30);
      EXPECT_LT(std::abs(angularDeviation(flight.place(), exercise.stations.front().place, course)),
                std::abs(deviation));
    }
  }
}

TEST(RandomExercise, HoldArrivalsCallForTheEntryAskedForAndReachTheFix) {
  // What is asked for and the entry that results are different enumerations, since an arrival can
  // also be asked for at an edge, which is no entry.
  struct Case {
    HoldArrival arrival;
    HoldEntry entry;
  };
  for (const Case& wanted : {Case{HoldArrival::Direct, HoldEntry::Direct},
                             Case{HoldArrival::Teardrop, HoldEntry::Teardrop},
                             Case{HoldArrival::Parallel, HoldEntry::Parallel}}) {
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
      RandomOptions options;
      options.holdArrival = wanted.arrival;
      // Odd seeds get a wind, so both still air and drift are covered with each entry.
      options.wind = seed % 2 == 1;
      const Exercise exercise = randomExercise(ExerciseType::Hold, seed, options);
      SCOPED_TRACE(exerciseCode(exercise));
      // The inbound course is passed as radial + 180 and may exceed 360: radial 300 gives 480. The
      // last argument is the width of the edge band in degrees, the same 5 the drill judging
      // allows.
      const EntryCall call = entryFor(exercise.hold.arrivalHeading, exercise.hold.radial + 180.0,
                                      exercise.hold.turns, 5);
      EXPECT_EQ(call.recommended, wanted.entry);
      EXPECT_FALSE(call.nearEdge()) << "a clear case, away from the edges";
      // Holding the arrival heading in the exercise's wind leads over the fix.
      FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed,
                           exercise.wind.value_or(Wind{}));
      // The length of this leg is tied to how far from the fix an exercise starts: it must end
      // over the fix, neither short of it nor past it. In a wind the start place has to allow for
      // drift, because the heading is held without correction.
      flight.straight(120);
      EXPECT_LT(distanceBetween(flight.place(), exercise.stations.front().place), 0.02);
    }
  }
  RandomOptions edge;
  edge.holdArrival = HoldArrival::Edge;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const Exercise exercise = randomExercise(ExerciseType::Hold, seed, edge);
    SCOPED_TRACE(exerciseCode(exercise));
    // The counterpart of the clear cases above: here the arrival must fall inside a band,
    // whichever edge and turn direction the seed gives.
    EXPECT_TRUE(
        entryFor(exercise.hold.arrivalHeading, exercise.hold.radial + 180.0, exercise.hold.turns, 5)
            .nearEdge());
  }
}

TEST(Clearance, StatesTheHoldInWordsThatCannotBeMisread) {
  const std::vector<std::string> lines =
      clearanceText(parsed("HOLD-NDB-R030-RIGHT-H250-S12-WIND270/15"));
  std::string text;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 60u) << line;
    text += line + " ";
  }
  // The compass word is the nearest of eight points: 030 is 15 degrees from northeast and 30 from
  // north. The inbound course is the reciprocal, 030 + 180 = 210, and an NDB has bearings where a
  // VOR has radials.
  EXPECT_NE(text.find("Hold northeast of "), std::string::npos) << text;
  EXPECT_NE(text.find(" NDB on the 030 bearing from the NDB, inbound course 210, right turns, "
                      "one-minute legs."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("heading 250"), std::string::npos) << text;
  EXPECT_NE(text.find("Wind 270 at 15 knots."), std::string::npos) << text;

  std::string left;
  for (const std::string& line :
       clearanceText(parsed("HOLD-VOR-R180-LEFT-H001-S3-HIDDENWIND090/5")))
    left += line + " ";
  EXPECT_NE(left.find("Hold south of "), std::string::npos) << left;
  // The reciprocal of 180 is written 360, not 000.
  EXPECT_NE(left.find(" VOR/DME on the 180 radial, inbound course 360, left turns"),
            std::string::npos)
      << left;
  EXPECT_NE(left.find("Wind not given"), std::string::npos) << left;
  // The search covers the whole text, so the other numbers of this exercise must not contain 090
  // either. Keep that in mind when changing the code used here.
  EXPECT_EQ(left.find("090"), std::string::npos) << "a hidden wind is not told: " << left;
}

}  // namespace
}  // namespace norvane::grading
