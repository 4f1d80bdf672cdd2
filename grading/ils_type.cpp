/*
 * Supplies the ILS approach as a table of functions that read and write its code, draw and place
 * the flight, word the clearance and chart the result. The code fields end up in the exercise's
 * approach task; runwayIls joins that task's course to the task station's place, and the final
 * fix, approach leg and charts are derived from the runway it returns. A station must therefore be
 * in the exercise before these are called.
 */
#include "grading/ils_type.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/missed_hold.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

constexpr double kRunwayLengthFeet = 6000;
constexpr double kGlidePathDegrees = 3.0;
// What the missed approach's climb covers before the exercise ends, for the time limit.
constexpr double kMissedClimbNm = 1;

// Fields are taken in the order ilsFields writes them: course, weather, arrival. The course has to
// be read first because readArrival is given it.
void readIls(CodeFields& fields, Exercise& exercise) {
  ApproachTask& task = exercise.approach;
  task.course = degreesField(fields, "C", "final approach course");
  readApproachWeather(fields, task, "DA");
  task.arrival = readArrival(fields, task.course);
}

std::string ilsFields(const Exercise& exercise) {
  const ApproachTask& task = exercise.approach;
  return "ILS-C" + degrees3(task.course) + "-" + approachWeatherWord(task) +
         arrivalFields(task.arrival);
}

// The order of the two draws is part of what a seed means: swapping them would give a different
// exercise for the same seed. The arrival is left as it was.
void drawIls(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  exercise.approach.course = draws.between(1, 360);
  exercise.approach.runwayInSight = draws.coin();
}

StationKind ilsStation(const Exercise&) {
  return StationKind::Ils;
}

// Sets the start place, heading and time limit from the distance to be flown. The threshold is
// read from the first station, which must already exist.
void placeIlsStart(Exercise& exercise, SeededDraws& draws) {
  ApproachTask& task = exercise.approach;
  const Position threshold = exercise.stations.front().place;
  // This runs for every kind of arrival. For one other than vectors, the branch below then
  // replaces the start place, the heading and the distance.
  double flownNm =
      placeVectorsArrival(exercise, draws, threshold) + kVectorsJoinNm + kMissedClimbNm;
  if (task.arrival.kind != ArrivalKind::Vectors) {
    const ApproachLeg leg = ilsLeg(exercise);
    const ArrivalStart start = arrivalStart(task.arrival, leg, exercise.startAirspeed, draws);
    exercise.startPlace = start.place;
    exercise.startHeading = start.heading;
    // The arrival's own distance ends at the final fix, so the stretch from there to the threshold
    // is added before the climb.
    flownNm = start.flownNm + distanceBetween(leg.fix, threshold) + kMissedClimbNm;
  }
  // Half as much again as the slowest flying time, plus two minutes: 600 seconds of flying gives
  // 1.5 * 600 + 120 = 1020 seconds, which is 17 minutes.
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, flownNm) + 120);
  if (task.missedHold) placeMissedHold(exercise, draws, threshold);
}

// Draws a fresh exercise from the seed, then carries over the failed one's weather, arrival and
// missed hold. The arrival passes through reviewArrival with both courses because the new final
// course may differ from the old one. withDrawnFlight comes last so that it receives these
// restored choices; called earlier, it would work from the random ones.
Exercise ilsReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::IlsApproach, seed, options);
  review.approach.runwayInSight = failed.approach.runwayInSight;
  review.approach.arrival =
      reviewArrival(failed.approach.arrival, failed.approach.course, review.approach.course);
  review.approach.missedHold = failed.approach.missedHold;
  return withDrawnFlight(review);
}

std::vector<std::string> ilsSentences(const Exercise& exercise) {
  const ApproachTask& task = exercise.approach;
  const std::string name = stationLabel(taskStation(exercise));
  const int runway = runwayNumber(exercise);
  std::vector<std::string> sentences;
  // Vectors open the sentence with the heading to fly. The other arrivals state the approach first
  // and then need the leg and the name of the final fix.
  if (task.arrival.kind == ArrivalKind::Vectors)
    sentences.push_back(vectorsClearance(exercise, "localizer") + ", cleared ILS " + "runway " +
                        std::to_string(runway) + " approach, " + name + ", final course " +
                        degrees3(task.course) + ".");
  else
    sentences.push_back("Cleared ILS runway " + std::to_string(runway) + " approach, " + name +
                        ", final course " + degrees3(task.course) + ". " +
                        arrivalClearance(task.arrival, ilsLeg(exercise), finalFixName(exercise)));
  sentences.push_back("Keep " + std::to_string(static_cast<int>(exercise.startAirspeed)) +
                      " knots. Capture the glideslope from below and fly it to the DA, " +
                      feetText(kDecisionAltitudeFeet) + ".");
  // A missed hold has its own weather and instructions, so this returns before the ordinary
  // weather sentence, which would end the exercise in a straight climb or at the DA.
  if (task.missedHold) {
    sentences.push_back("Weather: the runway will not be in sight at the DA.");
    sentences.push_back(missedHoldSentence(exercise));
    return sentences;
  }
  sentences.push_back(
      task.runwayInSight
          ? "Weather: the runway will be in sight at the DA; the exercise ends there."
          : "Weather: the runway will not be in sight at the DA. Missed approach: "
            "climb straight ahead; the exercise ends " +
                feetText(limitFor(Limit::MissedApproachClimb, Standard::Faa).value) +
                " above the DA.");
  return sentences;
}

// Each event time is looked up with the previous one as its starting point, and an event that did
// not happen falls back to the end of the flight. Without a decision altitude both charts run to
// the end; without a capture, capture equals end and the glideslope chart is left out.
std::vector<StripChart> ilsCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const Ils ils = runwayIls(exercise);
  const double end = maker.endTime();
  const double alive = maker.eventTime(EventKind::LocalizerAlive).value_or(end);
  const double capture = maker.eventTime(EventKind::GlideslopeCapture, alive).value_or(end);
  const double decision = maker.eventTime(EventKind::DecisionAltitude, capture).value_or(end);
  std::vector<StripChart> charts;
  charts.push_back(maker.chart("Localizer " + chartDegrees(ils.course), "%",
                               limitFor(Limit::LocalizerDeviation, maker.standard()).value, alive,
                               decision, [ils](const TrackSample& sample) {
                                 // The sign is kept, unlike localizerShare, so the chart shows the
                                 // side: 1.25 degrees right of course is 1.25 / 2.5 * 100 = 50
                                 // percent, and the same to the left is -50. Nothing is clamped,
                                 // so 5 degrees reads 200.
                                 return std::optional<double>(
                                     localizerGeometry(ils, sample.position).degreesRight /
                                     kLocalizerFullScaleDegrees * kPercent);
                               }));
  // This must stay ahead of the glideslope push below, or back() would name the wrong chart.
  charts.back().establishedTime = maker.eventTime(EventKind::Established, alive);
  if (capture < end)
    charts.push_back(maker.chart("Glideslope", "%",
                                 limitFor(Limit::GlideslopeDeviation, maker.standard()).value,
                                 capture, decision, [ils](const TrackSample& sample) {
                                   return std::optional<double>(glideslopeShare(ils, sample));
                                 }));
  return charts;
}

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

// The glide path rises from the antenna, which stands past the threshold, so the setback is
// subtracted to measure from the threshold. At 3 degrees the path climbs about 318 ft per nm: an
// intercept altitude of 2000 ft is met 6.28 nm from the antenna, and less 0.16 nm that is 6.1 nm.
double finalFixNm(const Ils& ils) {
  const double antennaNm = kGlideslopeSetbackFeet / kFeetPerNm;
  return kInterceptAltitudeFeet /
             (std::tan(ils.glidePathDegrees * kRadiansPerDegree) * kFeetPerNm) -
         antennaNm;
}

std::string finalFixName(const Exercise& exercise) {
  char text[16];
  std::snprintf(text, sizeof text, "FAF D%.1f", finalFixNm(runwayIls(exercise)));
  return text;
}

ApproachLeg ilsLeg(const Exercise& exercise) {
  const Ils ils = runwayIls(exercise);
  return {moved(ils.threshold, ils.course + 180.0, finalFixNm(ils)), ils.threshold, ils.course,
          kInterceptAltitudeFeet};
}

int runwayNumber(const Exercise& exercise) {
  return (displayDegrees(exercise.approach.course) + 5) / 10;
}

// The values fill Ils by position, so they must follow the order of its fields. The threshold
// elevation is 0, and glideslope keeps its default of true.
Ils runwayIls(const Exercise& exercise) {
  return {taskStation(exercise).place, static_cast<double>(exercise.approach.course),
          kRunwayLengthFeet, kGlidePathDegrees, 0};
}

// The geometry comes from the exercise's task station whichever station is passed; `station`
// decides only whether there is an ILS and whether it has a glideslope.
std::optional<Ils> stationIls(const Exercise& exercise, const Station& station) {
  if (!station.sendsIls()) return std::nullopt;
  Ils ils = runwayIls(exercise);
  ils.glideslope = station.sendsGlideslope();
  return ils;
}

// Designated initializers must follow the order in which ExerciseTypeSpec declares its members, so
// a new entry goes in at its declared place.
const ExerciseTypeSpec kIlsApproachType{
    .type = ExerciseType::IlsApproach,
    .name = "ILS approach",
    .codeWord = "ILS",
    .codeExamples =
        "ILS-C270-INSIGHT-S5, ILS-C090-MISSED-PTL-S12, ILS-C270-INSIGHT-HOLDR-S5, "
        "ILS-C180-INSIGHT-ARC-D12-R090-S3",
    .menuLine = "ILS from vectors: localizer, glideslope, DA",
    .help = {"ILS-C270-INSIGHT: vectors to the localizer of final course 270, the glideslope",
             "  to the DA; then INSIGHT (runway in sight), MISSED (straight ahead) or HOLD"},
    .menuColour = kLightGreen,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::FinalGlideslope,
    .readFields = readIls,
    .writeFields = ilsFields,
    .drawSpelled = drawIls,
    .stationKind = ilsStation,
    .placeStart = placeIlsStart,
    .reviewLike = ilsReview,
    .taskSentences = ilsSentences,
    .assess = assessIls,
    .planned = plannedIls,
    .charts = ilsCharts,
    .watchTask = watchIls,
};

}  // namespace norvane::grading
