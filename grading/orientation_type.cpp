/*
 * Sets up the exercise in which the pilot finds the radial they are on and then flies to a
 * VOR/DME. The table at the end gathers the functions above it, which keep no state of their own.
 * The start is drawn at random around the first station, and the course to judge comes out of the
 * flight itself, so no path is planned beforehand.
 */
#include "grading/orientation_type.h"

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

// The code spells nothing but the type.
void readNothing(CodeFields&, Exercise&) {}

std::string orientationFields(const Exercise&) {
  return "ORIENT";
}

void drawNothing(Exercise&, SeededDraws&, const RandomOptions&) {}

StationKind orientationStation(const Exercise&) {
  return StationKind::VorDme;
}

// Distance, bearing and heading come from one sequence of draws, so changing their order changes
// the start a seed gives. The time limit is worked out last, from the drawn distance: if the
// slowest flight over it plus 3 takes 400 s, 1.5 * 400 + 300 = 900 s goes into the rounding to
// whole minutes.
void placeOrientationStart(Exercise& exercise, SeededDraws& draws) {
  const double distance = draws.between(4.0, 10.0);
  exercise.startPlace = moved(exercise.stations.front().place, draws.between(1, 360), distance);
  exercise.startHeading = draws.between(1, 360);
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, distance + 3) + 300);
}

// The failed exercise is ignored, since this type has no fields to carry over; the new seed and
// the options make the review.
Exercise orientationReview(const Exercise&, std::uint32_t seed, const RandomOptions& options) {
  return randomExercise(ExerciseType::Orientation, seed, options);
}

std::vector<std::string> orientationSentences(const Exercise& exercise) {
  return {"You are somewhere near " + stationLabel(taskStation(exercise)) + " on heading " +
              headingText(exercise.startHeading) + ".",
          "Find the radial you are on: centre the needle with FROM and press ENTER. Then "
          "turn and fly to the station."};
}

// The course to fly is the pilot's to find.
IdealPath noPlannedPath(const Exercise&, Standard) {
  return {};
}

// Without both a course and an answer there is nothing to measure from, and the list stays empty.
// Otherwise the one chart starts at the answer, leaving out the search for the radial.
std::vector<StripChart> orientationCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const std::optional<double> course = orientationCourse(exercise, maker.standard(), maker.track());
  const std::optional<double> answered = maker.eventTime(EventKind::Answered);
  if (!course || !answered) return {};
  std::vector<StripChart> charts;
  charts.push_back(maker.chart("Course " + chartDegrees(*course) + " to " +
                                   taskStation(exercise).name + ", from where your turn ended",
                               "deg", courseTolerance(StationKind::VorDme, maker.standard()).value,
                               *answered, maker.endTime(), maker.courseDeviation(*course)));
  charts.back().establishedTime = maker.eventTime(EventKind::Established);
  return charts;
}

}  // namespace

const ExerciseTypeSpec kOrientationType{
    .type = ExerciseType::Orientation,
    .name = "Orientation",
    .codeWord = "ORIENT",
    .codeExamples = "ORIENT-S99",
    .menuLine = "Orientation: find your radial, fly to it    ",
    .help = {"ORIENT: find the radial you are on, enter it, then fly to the station", ""},
    .menuColour = kLightBlue,
    .answer = PilotAnswer::Radial,
    .mainCriterion = CriterionId::TimeWithinTolerance,
    .readFields = readNothing,
    .writeFields = orientationFields,
    .drawSpelled = drawNothing,
    .stationKind = orientationStation,
    .placeStart = placeOrientationStart,
    .reviewLike = orientationReview,
    .taskSentences = orientationSentences,
    .assess = assessOrientation,
    .planned = noPlannedPath,
    .charts = orientationCharts,
    .watchTask = watchOrientation,
};

}  // namespace norvane::grading
