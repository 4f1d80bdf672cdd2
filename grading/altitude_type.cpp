/*
 * Defines the altitude exercises: a level-off, a descent at a set rate and the crossing of a DME
 * fix at an altitude. The functions are reached through the table kAltitudeType and share the
 * AltitudeTask inside Exercise. A task is read from a code or drawn from a seed;
 * placeAltitudeStart then works out the start and time limit from it, so the task must be complete
 * by then. The sentences and charts only read the finished exercise. The manoeuvre decides which
 * task fields count: the rate for a descent, radial and distance for a fix, the altitude for all
 * three.
 */
#include "grading/altitude_type.h"

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

// These words are both read and written, so a change here alters which codes are accepted as well
// as those produced.
constexpr std::string_view kLevelWord = "LEVEL";
constexpr std::string_view kDescentWord = "DESCENT";
constexpr std::string_view kFixWord = "FIX";

// The start is this far from the altitude assigned, in steps of this.
constexpr int kLeastChangeFeet = 1000;
constexpr int kMostChangeFeet = 2000;
// The change is drawn as a count of these steps, 2 to 4, which gives 1000, 1500 or 2000 feet.
constexpr int kChangeStepFeet = 500;
// Where a level-off or a descent starts from the station, in nm.
constexpr double kNearestStartNm = 5;
constexpr double kFarthestStartNm = 15;
// The nm a fix's start leaves to settle, beyond the descent at the rate taught.
constexpr double kSettleNm = 2;
// A level-off's own rate is the pilot's choice; its time limit allows this slow a one.
constexpr double kSlowestFeetPerMinute = 300;
// Added to every time limit after the flying time has been stretched by half.
constexpr double kSettleSeconds = 120;

std::string_view manoeuvreWord(AltitudeManoeuvre manoeuvre) {
  switch (manoeuvre) {
    case AltitudeManoeuvre::LevelOff:
      return kLevelWord;
    case AltitudeManoeuvre::Descent:
      return kDescentWord;
    case AltitudeManoeuvre::CrossFix:
      return kFixWord;
  }
  // Reached only by a value outside the enumeration.
  return kLevelWord;
}

int hundredsField(CodeFields& fields, std::string_view tag, int least, int most,
                  std::string_view what, std::string_view accepted) {
  // The text is peeked at before taggedNumber takes the field, so that a refusal can still quote
  // it. V550 lies within the descent rates but leaves 50 over a whole hundred, so it is refused.
  const std::string text = fields.peek();
  const int value = taggedNumber(fields, tag, 0, least, most, what, accepted);
  if (value % kAltitudeStepFeet != 0) badField(what, text, accepted);
  return value;
}

// Takes the fields in the order altitudeFields writes them; the two must change together, or a
// code would no longer read back as the same exercise. FIX-R090-D10-A3000 gives radial 90,
// distance 10 and altitude 3000. Fields the word does not spell are left untouched.
void readAltitude(CodeFields& fields, Exercise& exercise) {
  AltitudeTask& task = exercise.altitude;
  const std::string word = fields.take("altitude task");
  if (word == kLevelWord) {
    task.manoeuvre = AltitudeManoeuvre::LevelOff;
  } else if (word == kDescentWord) {
    task.manoeuvre = AltitudeManoeuvre::Descent;
    task.rate = hundredsField(fields, "V", kLeastDescentRate, kMostDescentRate, "descent rate",
                              "V300 to V1500 feet a minute, in hundreds");
  } else if (word == kFixWord) {
    task.manoeuvre = AltitudeManoeuvre::CrossFix;
    task.radial = degreesField(fields, "R", "fix radial");
    task.distanceNm =
        taggedNumber(fields, "D", 0, kNearestFixNm, kFarthestFixNm, "fix distance", "D3 to D20 nm");
  } else {
    badField("altitude task", word, "LEVEL, DESCENT-V500 or FIX-R090-D10");
  }
  // The altitude closes all three forms, so it is read once, after the fields of the manoeuvre's
  // own.
  task.altitude = hundredsField(fields, "A", kLowestAssignedFeet, kHighestAssignedFeet, "altitude",
                                "A1000 to A9000 feet, in hundreds");
}

// Writes only the fields that belong to the manoeuvre, for example ALT-DESCENT-V500-A2000. The
// seed part, such as -S7, is not added here.
std::string altitudeFields(const Exercise& exercise) {
  const AltitudeTask& task = exercise.altitude;
  std::string code = "ALT-" + std::string(manoeuvreWord(task.manoeuvre));
  if (task.manoeuvre == AltitudeManoeuvre::Descent) code += "-V" + std::to_string(task.rate);
  if (task.manoeuvre == AltitudeManoeuvre::CrossFix)
    code += "-R" + degrees3(task.radial) + "-D" + std::to_string(task.distanceNm);
  return code + "-A" + std::to_string(task.altitude);
}

void drawAltitude(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  AltitudeTask& task = exercise.altitude;
  // The cast relies on the three manoeuvres being numbered 0 to 2.
  task.manoeuvre = static_cast<AltitudeManoeuvre>(draws.between(0, 2));
  task.altitude = kAltitudeStepFeet * draws.between(20, 60);
  // Only what the manoeuvre's code spells; the rest keeps what a code leaves it.
  if (task.manoeuvre == AltitudeManoeuvre::Descent)
    task.rate = kAltitudeStepFeet * draws.between(4, 8);
  if (task.manoeuvre == AltitudeManoeuvre::CrossFix) {
    task.radial = draws.between(1, 360);
    task.distanceNm = draws.between(6, 12);
  }
}

// The fix is given by radial and DME distance, so the station must supply both.
StationKind altitudeStation(const Exercise&) {
  return StationKind::VorDme;
}

// Sets the start altitude, place, heading and time limit. The fix is placed on its radial, while
// the other two start anywhere around the station, since they have no track to follow.
void placeAltitudeStart(Exercise& exercise, SeededDraws& draws) {
  const AltitudeTask& task = exercise.altitude;
  const double change = kChangeStepFeet * draws.between(kLeastChangeFeet / kChangeStepFeet,
                                                        kMostChangeFeet / kChangeStepFeet);
  // A level-off climbs or descends; the others descend. The start keeps within the codes'
  // altitudes.
  bool climb = task.manoeuvre == AltitudeManoeuvre::LevelOff && draws.coin();
  if (task.altitude - change < kLowestAssignedFeet) climb = true;
  if (task.altitude + change > kHighestAssignedFeet) climb = false;
  // A descent or a fix starts above its altitude, whatever was chosen before.
  if (task.manoeuvre != AltitudeManoeuvre::LevelOff) climb = false;
  // A climb starts below the assigned altitude: for 3000 feet and a change of 1500, the start is
  // 1500 when climbing and 4500 when descending.
  exercise.startAltitude = task.altitude + (climb ? -change : change);
  const Position station = exercise.stations.front().place;
  if (task.manoeuvre == AltitudeManoeuvre::CrossFix) {
    // Minutes of descent times nm a minute, plus the settling distance: three minutes at 90 knots
    // are 4.5 nm, so the run is 6.5 nm.
    const double run = change / kTaughtFeetPerMinute * exercise.startAirspeed / 60 + kSettleNm;
    // The run is added beyond the fix, on the same radial, so flying inbound meets the fix at its
    // end. Radial 90 is flown inbound on heading 270.
    exercise.startPlace = moved(station, task.radial, task.distanceNm + run);
    exercise.startHeading = displayDegrees(task.radial + 180.0);
    // Only the run is timed, not the way on to the station, because the exercise ends at the fix.
    exercise.timeLimitSeconds =
        wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, run) + kSettleSeconds);
    return;
  }
  exercise.startPlace =
      moved(station, draws.between(1, 360), draws.between(kNearestStartNm, kFarthestStartNm));
  exercise.startHeading = draws.between(1, 360);
  const double rate =
      task.manoeuvre == AltitudeManoeuvre::Descent ? task.rate : kSlowestFeetPerMinute;
  // Feet over feet a minute, times 60, gives seconds. A change of 1500 feet allows 270 seconds at
  // a rate of 500 and 450 at the slowest rate, before the two allowances are added. No standard is
  // passed in, so the FAA figure is used for whichever one grades.
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(1.5 * change / rate * 60 +
                          limitFor(Limit::LevelToFinish, Standard::Faa).value + kSettleSeconds);
}

// The same manoeuvre as the failed one; the rest drawn afresh.
Exercise altitudeReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::Altitude, seed, options);
  // Replaced before withDrawnFlight, because the start and the time limit depend on the manoeuvre.
  review.altitude.manoeuvre = failed.altitude.manoeuvre;
  return withDrawnFlight(review);
}

// Drops any fraction instead of rounding: 2999.9 becomes "2999 ft". Assigned altitudes are whole
// numbers and come out exactly.
std::string feet(double altitude) {
  return std::to_string(static_cast<int>(altitude)) + " ft";
}

std::vector<std::string> altitudeSentences(const Exercise& exercise) {
  const AltitudeTask& task = exercise.altitude;
  const std::string assigned = feet(task.altitude);
  // Only the level-off uses this word, being the one manoeuvre that may go either way.
  const std::string change = altitudeDirection(exercise) > 0 ? "climb" : "descend";
  const std::string tuned = "With " + stationLabel(taskStation(exercise)) + " tuned, fly heading " +
                            headingText(exercise.startHeading);
  switch (task.manoeuvre) {
    case AltitudeManoeuvre::LevelOff:
      return {tuned + ", " + change + " and maintain " + assigned + ".",
              "Level off there without passing it, and hold it."};
    case AltitudeManoeuvre::Descent:
      return {tuned + ", descend at " + std::to_string(task.rate) + " ft a minute to " + assigned +
                  ", and maintain.",
              "Level off there without passing it, and hold it."};
    // Names the radial instead of a heading, as the pilot has to track it to the fix.
    case AltitudeManoeuvre::CrossFix:
      return {"Track the " + degrees3(task.radial) + " radial inbound to " +
                  stationLabel(taskStation(exercise)) + ".",
              "Cross the " + std::to_string(task.distanceNm) + " DME fix at " + assigned +
                  "; the exercise ends there."};
  }
  return {};
}

// The altitude from the level-off (the whole flight where there was none), where it is held.
std::vector<StripChart> altitudeCharts(const ChartMaker& maker) {
  const double assigned = maker.exercise().altitude.altitude;
  // Times count from the start of the flight, so 0 takes in the whole of it.
  const double from = maker.eventTime(EventKind::LevelOff).value_or(0);
  return {maker.chart("Altitude off " + feet(assigned), "ft",
                      limitFor(Limit::AssignedAltitude, maker.standard()).value, from,
                      maker.endTime(), [assigned](const TrackSample& sample) {
                        // The sign is kept: 3080 feet against 3000 assigned plots as 80, and 2950
                        // as -50.
                        return std::optional<double>(sample.altitude - assigned);
                      })};
}

}  // namespace

// Without a start altitude of its own, an exercise begins at the assigned one.
double altitudeStartFeet(const Exercise& exercise) {
  return exercise.startAltitude.value_or(exercise.altitude.altitude);
}

// Returns 1 for a climb and -1 for a descent; a start exactly at the assigned altitude also gives
// -1.
double altitudeDirection(const Exercise& exercise) {
  return altitudeStartFeet(exercise) < exercise.altitude.altitude ? 1.0 : -1.0;
}

// The initialisers must keep the order in which ExerciseTypeSpec declares its fields. The code
// word is spelled again in altitudeFields, so both have to change together.
const ExerciseTypeSpec kAltitudeType{
    .type = ExerciseType::Altitude,
    .name = "Altitude and descent",
    .codeWord = "ALT",
    .codeExamples = "ALT-LEVEL-A3000-S5, ALT-DESCENT-V500-A2000-S7, ALT-FIX-R090-D10-A3000-S9",
    .menuLine = "Altitude: level-off, descent rate, fix",
    .help = {"ALT-LEVEL-A3000: level off at 3000 ft; ALT-DESCENT-V500-A2000: down at 500",
             "  ft/min to 2000 ft; ALT-FIX-R090-D10-A3000: cross 10 DME on R090 at 3000 ft"},
    .menuColour = kLightMagenta,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::LevelAltitude,
    .readFields = readAltitude,
    .writeFields = altitudeFields,
    .drawSpelled = drawAltitude,
    .stationKind = altitudeStation,
    .placeStart = placeAltitudeStart,
    .reviewLike = altitudeReview,
    .taskSentences = altitudeSentences,
    .assess = assessAltitude,
    .planned = plannedAltitude,
    .charts = altitudeCharts,
};

}  // namespace norvane::grading
