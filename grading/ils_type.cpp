#include "grading/ils_type.h"

#include <cmath>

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

void readIls(CodeFields& fields, Exercise& exercise) {
  ApproachTask& task = exercise.approach;
  task.course = degreesField(fields, "C", "final approach course");
  readApproachWeather(fields, task, "DA");
}

std::string ilsFields(const Exercise& exercise) {
  const ApproachTask& task = exercise.approach;
  return "ILS-C" + degrees3(task.course) + "-" + approachWeatherWord(task);
}

void drawIls(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  exercise.approach.course = draws.between(1, 360);
  exercise.approach.runwayInSight = draws.coin();
}

StationKind ilsStation(const Exercise&) {
  return StationKind::Ils;
}

void placeIlsStart(Exercise& exercise, SeededDraws& draws) {
  const double arrivalNm = placeVectorsArrival(exercise, draws, exercise.stations.front().place);
  exercise.timeLimitSeconds = wholeMinutesAtLeast(
      1.5 * slowestSecondsToFly(exercise, arrivalNm + kVectorsJoinNm + kMissedClimbNm) + 120);
  if (exercise.approach.missedHold)
    placeMissedHold(exercise, draws, exercise.stations.front().place);
}

Exercise ilsReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::IlsApproach, seed, options);
  review.approach.runwayInSight = failed.approach.runwayInSight;
  review.approach.missedHold = failed.approach.missedHold;
  return withDrawnFlight(review);
}

std::vector<std::string> ilsSentences(const Exercise& exercise) {
  const ApproachTask& task = exercise.approach;
  const std::string name = stationLabel(taskStation(exercise));
  const int runway = runwayNumber(exercise);
  std::vector<std::string> sentences{
      vectorsClearance(exercise, "localizer") + ", cleared ILS " + "runway " +
          std::to_string(runway) + " approach, " + name + ", final course " +
          degrees3(task.course) + ".",
      "Keep " + std::to_string(static_cast<int>(exercise.startAirspeed)) +
          " knots. Capture the glideslope from below and fly it to the DA, " +
          feetText(kDecisionAltitudeFeet) + "."};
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
                                 return std::optional<double>(
                                     localizerGeometry(ils, sample.position).degreesRight /
                                     kLocalizerFullScaleDegrees * kPercent);
                               }));
  charts.back().establishedTime = maker.eventTime(EventKind::Established, alive);
  if (capture < end)
    charts.push_back(maker.chart("Glideslope", "%",
                                 limitFor(Limit::GlideslopeDeviation, maker.standard()).value,
                                 capture, decision, [ils](const TrackSample& sample) {
                                   return std::optional<double>(glideslopeShare(ils, sample));
                                 }));
  return charts;
}

}  // namespace

int runwayNumber(const Exercise& exercise) {
  return (displayDegrees(exercise.approach.course) + 5) / 10;
}

Ils runwayIls(const Exercise& exercise) {
  return {taskStation(exercise).place, static_cast<double>(exercise.approach.course),
          kRunwayLengthFeet, kGlidePathDegrees, 0};
}

std::optional<Ils> stationIls(const Exercise& exercise, const Station& station) {
  if (!station.sendsIls()) return std::nullopt;
  Ils ils = runwayIls(exercise);
  ils.glideslope = station.sendsGlideslope();
  return ils;
}

const ExerciseTypeSpec kIlsApproachType{
    .type = ExerciseType::IlsApproach,
    .name = "ILS approach",
    .codeWord = "ILS",
    .codeExamples = "ILS-C270-INSIGHT-S5, ILS-C090-MISSED-S12",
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
};

}  // namespace norvane::grading
