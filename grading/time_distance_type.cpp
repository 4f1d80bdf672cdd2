/*
 * Supplies the functions of one exercise type and gathers them in a descriptor, through which the
 * rest of the grading calls them. The station kind is read from a code or drawn, and timedStation
 * then reduces it to one without distance information. Placing the start needs the exercise's
 * first station to exist already, since both the place and the heading are worked out from it.
 * Assessment and the running watch come from functions declared elsewhere.
 */
#include "grading/time_distance_type.h"

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

// Long enough to turn the station onto the wing tip, time a 10-degree change and answer.
constexpr double kTimeLimitSeconds = 480;

void readStation(CodeFields& fields, Exercise& exercise) {
  exercise.stationKind = stationField(fields);
}

// Any kind but an NDB is written as TIME-VOR, so a drawn VorDme and a Vor give the same code.
std::string timeDistanceFields(const Exercise& exercise) {
  return exercise.stationKind == StationKind::Ndb ? "TIME-NDB" : "TIME-VOR";
}

void drawStation(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  exercise.stationKind = draws.coin() ? StationKind::VorDme : StationKind::Ndb;
}

// A VOR without DME, so the answer must be timed.
StationKind timedStation(const Exercise& exercise) {
  return exercise.stationKind == StationKind::Ndb ? StationKind::Ndb : StationKind::Vor;
}

void placeTimeDistanceStart(Exercise& exercise, SeededDraws& draws) {
  const Position station = exercise.stations.front().place;
  exercise.startPlace = moved(station, draws.between(1, 360), draws.between(4.0, 10.0));
  // The heading is the bearing to the station less this angle. With the station bearing 090, +90
  // gives a heading of north and the station off the right wing, while -90 gives heading 180 and
  // the station off the left.
  const double wingTip = draws.coin() ? 90.0 : -90.0;  // the station off the right or left wing
  exercise.startHeading = normalizeDegrees(bearingTo(exercise.startPlace, station) - wingTip);
  exercise.timeLimitSeconds = kTimeLimitSeconds;
}

// The same kind of station as the failed one.
Exercise timeDistanceReview(const Exercise& failed, std::uint32_t seed,
                            const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::TimeDistance, seed, options);
  review.stationKind = failed.stationKind;
  return review;
}

std::vector<std::string> timeDistanceSentences(const Exercise& exercise) {
  const Station& station = taskStation(exercise);
  // Bearing less heading, signed, so positive means right; it undoes the subtraction made when the
  // start was placed.
  const double relative =
      angleDifference(bearingTo(exercise.startPlace, station.place), exercise.startHeading);
  return {stationLabel(station) + " is off your " + (relative > 0 ? "right" : "left") +
              " wing tip. Hold heading " + headingText(exercise.startHeading) + ".",
          "Time a 10-degree change of bearing and enter the minutes to the station."};
}

// The ideal path does not depend on what was flown, so an empty track is assessed and only that
// part of the result is kept.
IdealPath plannedTimeDistance(const Exercise& exercise, Standard standard) {
  return assessTimeDistance(exercise, standard, Track{}).ideal;
}

// No course is tracked: the table and the map tell it all.
std::vector<StripChart> noCharts(const ChartMaker&) {
  return {};
}

}  // namespace

// The header's extern declaration gives this constant external linkage; without that include a
// const at namespace scope would be local to this file.
const ExerciseTypeSpec kTimeDistanceType{
    .type = ExerciseType::TimeDistance,
    .name = "Time and distance",
    .codeWord = "TIME",
    .codeExamples = "TIME-NDB-S42",
    .menuLine = "Time and distance: minutes to the station  ",
    .help = {"TIME-NDB or TIME-VOR: time a 10-degree change of bearing off the wing tip and",
             "  enter the minutes to the station"},
    .menuColour = kLightBlue,
    .answer = PilotAnswer::Minutes,
    .mainCriterion = CriterionId::MinutesToStation,
    .readFields = readStation,
    .writeFields = timeDistanceFields,
    .drawSpelled = drawStation,
    .stationKind = timedStation,
    .placeStart = placeTimeDistanceStart,
    .reviewLike = timeDistanceReview,
    .taskSentences = timeDistanceSentences,
    .assess = assessTimeDistance,
    .planned = plannedTimeDistance,
    .charts = noCharts,
    .watchTask = watchTimeDistance,
};

}  // namespace norvane::grading
