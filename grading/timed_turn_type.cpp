/*
 * Supplies the functions of the exercise type in which a turn is flown by the clock, and gathers
 * them in a descriptor. The cleared direction and final heading come from a code or a draw; the
 * length of the turn is not stored but drawn when the start is placed, as the angle between start
 * heading and final heading. turnToFly recovers that angle, and both the ideal path and the
 * assessment depend on it, so direction, final heading and start heading must stay consistent. No
 * watch is given, so whether the task is done is found by assessing the whole track.
 */
#include "grading/timed_turn_type.h"

#include <cmath>

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/criteria.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

// The turns drawn: 45 to 180 degrees in steps of 15, 15 to 60 seconds by the clock.
constexpr int kTurnStep = 15;
// Both bounds must be multiples of kTurnStep: the draw is made in whole steps, here 3 to 12, and
// integer division would cut off a remainder.
constexpr int kLeastTurn = 45;
constexpr int kMostTurn = 180;
// Flown straight after the turn on the ideal path, seconds.
constexpr double kRolledOutSeconds = 30;
// Used for the time limit and the ideal path; the rate the pilot is graded against is taken from
// the limits table instead.
constexpr double kStandardRateDegrees = 3;  // a second

// Headings grow clockwise, so multiplying by this sign turns a heading change into degrees flown
// the cleared way, and back again.
double sideOf(TurnDirection turns) {
  return turns == TurnDirection::Right ? 1.0 : -1.0;
}

void readTurn(CodeFields& fields, Exercise& exercise) {
  const std::string turns = fields.take("turn direction");
  if (turns == "RIGHT") {
    exercise.turn.turns = TurnDirection::Right;
  } else if (turns == "LEFT") {
    exercise.turn.turns = TurnDirection::Left;
  } else {
    badField("turn direction", turns, "RIGHT or LEFT");
  }
  // The heading is taken after the direction, the same order in which turnFields writes them.
  exercise.turn.heading = degreesField(fields, "H", "heading");
}

std::string turnFields(const Exercise& exercise) {
  return std::string("TURN-") + (exercise.turn.turns == TurnDirection::Right ? "RIGHT" : "LEFT") +
         "-H" + degrees3(exercise.turn.heading);
}

void drawTurn(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  exercise.turn.turns = draws.coin() ? TurnDirection::Right : TurnDirection::Left;
  exercise.turn.heading = draws.between(1, 360);
}

StationKind turnStation(const Exercise&) {
  return StationKind::VorDme;
}

void placeTurnStart(Exercise& exercise, SeededDraws& draws) {
  const double turn = kTurnStep * draws.between(kLeastTurn / kTurnStep, kMostTurn / kTurnStep);
  exercise.startPlace =
      moved(exercise.stations.front().place, draws.between(1, 360), draws.between(3.0, 8.0));
  // Works back from the final heading: a right turn of 60 degrees to 090 starts on 030, a left one
  // on 150. The time limit then starts from 60 / 3 + 120 = 140 seconds.
  exercise.startHeading =
      normalizeDegrees(exercise.turn.heading - sideOf(exercise.turn.turns) * turn);
  exercise.timeLimitSeconds = wholeMinutesAtLeast(turn / kStandardRateDegrees + 120);
}

Exercise turnReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::TimedTurn, seed, options);
  review.turn.turns = failed.turn.turns;
  // The start heading was worked out for the direction first drawn, so the flight has to be drawn
  // again once the direction changes. Otherwise a right turn of 60 degrees from 030 to 090,
  // switched to left, would become one of 300 degrees.
  return withDrawnFlight(review);
}

std::vector<std::string> turnSentences(const Exercise& exercise) {
  const bool right = exercise.turn.turns == TurnDirection::Right;
  return {"Fly heading " + headingText(exercise.startHeading) + " near " +
              stationLabel(taskStation(exercise)) + ". Your heading indicator has failed.",
          std::string("Turn ") + (right ? "right" : "left") + " at standard rate by the clock to " +
              "heading " + degrees3(exercise.turn.heading) + " and roll out on it."};
}

// The turn at standard rate in still air from the start, then on along the heading cleared.
IdealPath plannedTurnPath(const Exercise& exercise, Standard) {
  IdealPath ideal;
  Polyline line{exercise.startPlace};
  Position place = exercise.startPlace;
  double heading = exercise.startHeading;
  const double milesASecond = exercise.startAirspeed / 3600;
  const double seconds = turnToFly(exercise) / kStandardRateDegrees;
  // Advances a second at a time and shortens the last step so the turn ends on time: 50 degrees
  // takes 16.67 seconds, which is 16 full steps and one of 0.67. Each step moves along the heading
  // held at its start.
  for (double t = 0; t < seconds; t += 1) {
    const double step = std::min(1.0, seconds - t);
    place = moved(place, heading, milesASecond * step);
    heading = normalizeDegrees(heading + sideOf(exercise.turn.turns) * kStandardRateDegrees * step);
    line.push_back(place);
  }
  line.push_back(moved(place, exercise.turn.heading, milesASecond * kRolledOutSeconds));
  ideal.path.push_back(line);
  return ideal;
}

// Samples turning faster than this are in the turn.
double turningRate(Standard standard) {
  return limitFor(Limit::TurningRate, standard).value;
}

Assessment assessTurn(const Exercise& exercise, Standard standard, const Track& track) {
  Assessment result;
  const Samples& samples = track.samples;
  const double asked = turnToFly(exercise);
  const double side = sideOf(exercise.turn.turns);
  double turned = 0;  // degrees the way cleared
  std::optional<std::size_t> began;
  std::optional<std::size_t> rolledOut;
  for (std::size_t i = 1; i < samples.size() && !rolledOut; ++i) {
    // Summing small signed changes lets the total pass 180 degrees, which comparing only the first
    // and last headings could not show. Turning the wrong way counts as negative.
    turned += side * angleDifference(samples[i].heading, samples[i - 1].heading);
    const bool turning = std::abs(samples[i].turnRate) > turningRate(standard);
    // The turn is timed from the sample before the first fast one, because the heading change was
    // summed from there.
    if (turning && !began) began = i - 1;
    // The size of the change is tested without its sign, so a turn the wrong way can end too; the
    // least turn keeps a brief wobble from counting as the roll-out. The loop then stops, and
    // later flying does not alter the result.
    if (began && !turning && std::abs(turned) >= limitFor(Limit::LeastTurn, standard).value)
      rolledOut = i;
  }
  std::optional<double> error;
  std::optional<double> rate;
  if (rolledOut) {
    // The signed total is compared, so for 90 degrees cleared, 85 flown gives an error of 5, while
    // 90 flown the wrong way gives 180.
    error = std::abs(turned - asked);
    const double seconds = samples[*rolledOut].time - samples[*began].time;
    if (seconds > 0) rate = std::abs(turned) / seconds;
    result.events.push_back(
        {EventKind::RolledOut, samples[*rolledOut].time, samples[*rolledOut].position});
  }
  Criterion reached = atMost(CriterionId::HeadingReached, standard, error, "never rolled out",
                             limitFor(Limit::Heading, standard));
  reached.limitText = "off " + headingText(exercise.turn.heading) + ": " + reached.limitText;
  if (rolledOut) reached.measuredAt = samples[*rolledOut].time;
  result.criteria.push_back(reached);
  result.criteria.push_back(near(CriterionId::TurnRate, standard, rate, "no turn",
                                 limitFor(Limit::StandardRate, standard).value,
                                 limitFor(Limit::TurnRateTolerance, standard)));
  result.done = rolledOut.has_value();
  result.ideal = plannedTurnPath(exercise, standard);
  return result;
}

std::vector<StripChart> turnCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const double target = exercise.turn.heading;
  std::vector<StripChart> charts;
  charts.push_back(maker.chart("Heading off " + chartDegrees(target), "deg",
                               limitFor(Limit::Heading, maker.standard()).value, 0, maker.endTime(),
                               [target](const TrackSample& sample) {
                                 // Positive when the heading is clockwise of the target; the
                                 // signed difference avoids a jump of the curve at north.
                                 return std::optional<double>(
                                     angleDifference(sample.heading, target));
                               }));
  return charts;
}

}  // namespace

double turnToFly(const Exercise& exercise) {
  // From 350 right to 020 the difference is -330, which normalizes to 30; from 020 left to 350 the
  // sign flips 330 to -330, again 30.
  const double turn = normalizeDegrees(sideOf(exercise.turn.turns) *
                                       (exercise.turn.heading - exercise.startHeading));
  return turn;
}

const ExerciseTypeSpec kTimedTurnType{
    .type = ExerciseType::TimedTurn,
    .name = "Timed turn",
    .codeWord = "TURN",
    .codeExamples = "TURN-LEFT-H090-S5",
    .menuLine = "Timed turn: heading indicator failed, clock  ",
    .help = {"TURN-LEFT-H090: the heading indicator failed, turn LEFT or RIGHT at standard",
             "  rate by the clock (3 degrees a second) to heading 090 and roll out"},
    .menuColour = kLightMagenta,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::HeadingReached,
    .readFields = readTurn,
    .writeFields = turnFields,
    .drawSpelled = drawTurn,
    .stationKind = turnStation,
    .placeStart = placeTurnStart,
    .reviewLike = turnReview,
    .taskSentences = turnSentences,
    .assess = assessTurn,
    .planned = plannedTurnPath,
    .charts = turnCharts,
};

}  // namespace norvane::grading
