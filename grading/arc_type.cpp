/*
 * Supplies the DME arc exercise as one table of functions and texts. The two radials and the
 * distance come from a typed code or from seeded draws, and both routes fill the same ArcTask.
 * Placing the start, the time limit, the task sentences and the charts are then worked out from
 * that task. The direction of the arc is not stored or spelled in the code; it follows from the
 * shorter way between the radials, so changing either radial can reverse it.
 */
#include "grading/arc_type.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

constexpr int kLeastArcDistance = 4;
constexpr int kMostArcDistance = 12;
// Between the arc's radials the shorter way round: enough to fly, never a half circle whose
// direction the code could not tell.
constexpr int kLeastArcSpan = 20;
constexpr int kMostArcSpan = 160;
constexpr int kDrawnSpanStep = 10;

void readArc(CodeFields& fields, Exercise& exercise) {
  ArcTask& task = exercise.arc;
  task.startRadial = degreesField(fields, "R", "radial outbound");
  task.distanceNm = taggedNumber(fields, "D", 0, kLeastArcDistance, kMostArcDistance,
                                 "arc distance", "D4 to D12");
  // Peeked before degreesField takes it, so that the message on a bad span can quote the field as
  // it was typed.
  const std::string finalField = fields.peek();
  task.finalRadial = degreesField(fields, "R", "final radial");
  // The difference is taken the shorter way, across north if need be: R350 to R030 is 40 degrees
  // and passes, while R090 to R270 is 180 and is refused.
  const double span = std::abs(angleDifference(task.finalRadial, task.startRadial));
  if (span < kLeastArcSpan || span > kMostArcSpan)
    badField("final radial", finalField, "one 20 to 160 degrees round from the radial outbound");
}

std::string arcFields(const Exercise& exercise) {
  return "ARC-R" + degrees3(exercise.arc.startRadial) + "-D" +
         std::to_string(exercise.arc.distanceNm) + "-R" + degrees3(exercise.arc.finalRadial);
}

void drawArc(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  ArcTask& task = exercise.arc;
  // The draws come from one seeded sequence, so adding or reordering them changes the arc that a
  // given seed produces.
  task.startRadial = draws.between(1, 360);
  task.distanceNm = draws.between(kLeastArcDistance, kMostArcDistance);
  // 40 to 90 degrees round, either way.
  const int span = kDrawnSpanStep * draws.between(4, 9) * (draws.coin() ? 1 : -1);
  // A start on 350 with a span of +40 ends on the 030 radial. Drawn spans lie inside the 20 to 160
  // degrees that readArc accepts, so a drawn arc can be spelled as a code and read back.
  task.finalRadial = displayDegrees(task.startRadial + span);
}

// The arc's station has an NDB beside it, so the ADF can keep it on the wing tip.
StationKind arcStation(const Exercise&) {
  return StationKind::VorDmeNdb;
}

// Needs the stations and the start airspeed already set, since the place is measured from the
// first station and the time limit depends on the speed.
void placeArcStart(Exercise& exercise, SeededDraws&) {
  const ArcTask& task = exercise.arc;
  // A 10 DME arc starts 7.5 nm out, which leaves 2.5 nm of the radial to track before the turn. At
  // 4 DME, the least allowed, the start is 1.5 nm out.
  const double distance = std::max(1.5, task.distanceNm - 2.5);
  exercise.startPlace = moved(exercise.stations.front().place, task.startRadial, distance);
  exercise.startHeading = task.startRadial;
  const double span = std::abs(angleDifference(task.finalRadial, task.startRadial));
  // Radius times the angle in radians: 10 nm through 90 degrees is about 15.7 nm.
  const double arcLength = task.distanceNm * span * std::numbers::pi / 180.0;
  // Adds the radial flown before the arc, the arc itself and two minutes at the start airspeed. At
  // 90 knots the last part is 3 nm, so the 10 DME example comes to about 21.2 nm.
  const double flown = task.distanceNm - distance + arcLength + exercise.startAirspeed / 60.0 * 2;
  exercise.timeLimitSeconds = wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, flown) + 120);
}

// The same way round as the failed arc.
Exercise arcReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(ExerciseType::DmeArc, seed, options);
  // Mirrors the final radial about the start radial when the new arc goes the other way. From 090
  // to 150 becomes 090 to 030: the direction flips but the span stays 60 degrees, so the limits
  // still hold.
  if (review.arc.clockwise() != failed.arc.clockwise())
    review.arc.finalRadial = displayDegrees(2.0 * review.arc.startRadial - review.arc.finalRadial);
  return review;
}

std::vector<std::string> arcSentences(const Exercise& exercise) {
  const ArcTask& task = exercise.arc;
  // The inbound course given below is the reciprocal of the final radial: the 150 radial is
  // tracked inbound on 330.
  const std::string name = stationLabel(taskStation(exercise));
  return {"Track the " + degrees3(task.startRadial) + " radial of " + name + " outbound.",
          "Join the " + std::to_string(task.distanceNm) + " DME arc " +
              (task.clockwise() ? "clockwise" : "anticlockwise") + ", fly it to the " +
              degrees3(task.finalRadial) + " radial and track that radial inbound, course " +
              headingText(task.finalRadial + 180.0) + "."};
}

std::vector<StripChart> arcCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const Position station = taskStation(exercise).place;
  const double distance = exercise.arc.distanceNm;
  const double end = maker.endTime();
  const double arcBegins = maker.eventTime(EventKind::ArcTurn).value_or(end);
  // Without a final turn this is the end time, so the arc strip runs to the end of the flight and
  // the check below leaves out the final course strip.
  const double finalBegins = maker.eventTime(EventKind::FinalTurn, arcBegins).value_or(end);
  std::vector<StripChart> charts;
  charts.push_back(maker.chart("Arc " + std::to_string(exercise.arc.distanceNm) + " nm", "nm",
                               limitFor(Limit::DmeArcBand, maker.standard()).value, arcBegins,
                               finalBegins, [station, distance](const TrackSample& sample) {
                                 // Positive is outside the arc: 10.4 nm from the station on a 10
                                 // DME arc plots as +0.4.
                                 return std::optional<double>(
                                     distanceBetween(sample.position, station) - distance);
                               }));
  if (finalBegins < end) {
    const double inbound = normalizeDegrees(exercise.arc.finalRadial + 180.0);
    charts.push_back(maker.chart("Final course " + chartDegrees(inbound), "deg",
                                 courseTolerance(StationKind::VorDme, maker.standard()).value,
                                 finalBegins, end, maker.courseDeviation(inbound)));
    // Has to follow the push_back, because back() must be the final course strip and not the
    // arc's. The time stays empty if the course was not established.
    charts.back().establishedTime = maker.eventTime(EventKind::Established, finalBegins);
  }
  return charts;
}

}  // namespace

// Designated initializers must keep the order in which ExerciseTypeSpec declares its members.
// readFields and writeFields are a pair: a change to the spelling in one needs the same change in
// the other.
const ExerciseTypeSpec kDmeArcType{
    .type = ExerciseType::DmeArc,
    .name = "DME arc",
    .codeWord = "ARC",
    .codeExamples = "ARC-R090-D10-R180-S5",
    .menuLine = "DME arc: onto the arc, round, inbound       ",
    .help = {"ARC-R090-D10-R180: out on the 090 radial, the 10 DME arc (D4 to D12) the",
             "  shorter way round to the 180 radial (20 to 160 degrees on), then inbound"},
    .menuColour = kCyan,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::ArcDistance,
    .readFields = readArc,
    .writeFields = arcFields,
    .drawSpelled = drawArc,
    .stationKind = arcStation,
    .placeStart = placeArcStart,
    .reviewLike = arcReview,
    .taskSentences = arcSentences,
    .assess = assessArc,
    .planned = plannedArc,
    .charts = arcCharts,
    .watchTask = watchArc,
};

}  // namespace norvane::grading
