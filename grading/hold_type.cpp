#include "grading/hold_type.h"

#include <array>
#include <cmath>

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

// An arrival drawn for an entry lies this far inside its sector, clear of the edge band where
// either neighbour is correct (Limit::EntryEdgeBand, 5 degrees); one drawn for an edge lies
// within this of the edge.
constexpr int kInsideSector = 6;
constexpr int kNearEdge = 4;

std::string_view arrivalWord(HoldArrival arrival) {
  switch (arrival) {
    case HoldArrival::Direct:
      return "DIRECT";
    case HoldArrival::Teardrop:
      return "TEARDROP";
    case HoldArrival::Parallel:
      return "PARALLEL";
    case HoldArrival::Edge:
      return "EDGE";
    case HoldArrival::Heading:
      break;
  }
  return "";
}

void readHold(CodeFields& fields, Exercise& exercise) {
  HoldTask& task = exercise.hold;
  exercise.stationKind = stationField(fields);
  task.radial = degreesField(
      fields, "R", exercise.stationKind == StationKind::Ndb ? "bearing from the NDB" : "radial");
  const std::string turns = fields.take("turns");
  if (turns == "RIGHT") {
    task.turns = TurnDirection::Right;
  } else if (turns == "LEFT") {
    task.turns = TurnDirection::Left;
  } else {
    badField("turns", turns, "RIGHT or LEFT");
  }
  const std::string& arrival = fields.peek();
  for (const HoldArrival request :
       {HoldArrival::Direct, HoldArrival::Teardrop, HoldArrival::Parallel, HoldArrival::Edge}) {
    if (arrival == arrivalWord(request)) {
      fields.take("arrival");
      task.arrival = request;
      return;
    }
  }
  if (arrival.rfind('H', 0) != 0)
    badField("arrival", arrival, "H001 to H360, DIRECT, TEARDROP, PARALLEL or EDGE");
  task.arrival = HoldArrival::Heading;
  task.arrivalHeading = degreesField(fields, "H", "arrival heading");
}

std::string holdFields(const Exercise& exercise) {
  const HoldTask& task = exercise.hold;
  return std::string("HOLD-") + (exercise.stationKind == StationKind::Ndb ? "NDB" : "VOR") + "-R" +
         degrees3(task.radial) + (task.turns == TurnDirection::Right ? "-RIGHT-" : "-LEFT-") +
         (task.arrival == HoldArrival::Heading ? "H" + degrees3(task.arrivalHeading)
                                               : std::string(arrivalWord(task.arrival)));
}

void drawHold(Exercise& exercise, SeededDraws& draws, const RandomOptions& options) {
  HoldTask& task = exercise.hold;
  exercise.stationKind = draws.coin() ? StationKind::VorDme : StationKind::Ndb;
  task.radial = draws.between(1, 360);
  task.turns = draws.coin() ? TurnDirection::Right : TurnDirection::Left;
  task.arrival = options.holdArrival.value_or(HoldArrival::Heading);
  task.arrivalHeading = draws.between(1, 360);
  // An arrival the code names by its entry has its heading drawn with the flight.
  if (task.arrival != HoldArrival::Heading) task.arrivalHeading = 360;
}

StationKind holdStation(const Exercise& exercise) {
  return exercise.stationKind;
}

// A sector angle drawn inside the sector from edge `from` round to edge `to`.
int insideSector(SeededDraws& draws, int from, int to) {
  const int span = (to - from + 360) % 360;
  return from + kInsideSector + draws.between(0, span - 2 * kInsideSector);
}

double drawnArrivalHeading(const Exercise& exercise, SeededDraws& draws) {
  const HoldTask& task = exercise.hold;
  const double inbound = task.radial + 180.0;
  double sectorAngle = 0;
  switch (task.arrival) {
    case HoldArrival::Heading:
      return task.arrivalHeading;
    case HoldArrival::Direct:
      sectorAngle = insideSector(draws, kDirectEdge, kTeardropEdge);
      break;
    case HoldArrival::Teardrop:
      sectorAngle = insideSector(draws, kTeardropEdge, kParallelEdge);
      break;
    case HoldArrival::Parallel:
      sectorAngle = insideSector(draws, kParallelEdge, kDirectEdge);
      break;
    case HoldArrival::Edge:
      sectorAngle = kSectorEdges[static_cast<std::size_t>(draws.between(0, 2))] +
                    draws.between(-kNearEdge, kNearEdge);
      break;
  }
  return displayDegrees(headingForSectorAngle(sectorAngle, inbound, task.turns));
}

void placeHoldStart(Exercise& exercise, SeededDraws& draws) {
  HoldTask& task = exercise.hold;
  task.arrivalHeading = static_cast<int>(drawnArrivalHeading(exercise, draws));
  // Two minutes out on the arrival heading, upwind of the fix by the drift, so that holding
  // the heading brings the aircraft over the fix.
  constexpr double kArrivalSeconds = 120;
  const Position velocity =
      groundVelocity(task.arrivalHeading, exercise.startAirspeed, exercise.wind.value_or(Wind{}));
  const Position fix = exercise.stations.front().place;
  exercise.startPlace = {fix.x - velocity.x * kArrivalSeconds / 3600.0,
                         fix.y - velocity.y * kArrivalSeconds / 3600.0};
  exercise.startHeading = task.arrivalHeading;
  // A circuit takes four minutes at any speed (two timed legs, two standard-rate turns); room
  // for the entry, the circuit after it and one more.
  constexpr double kCircuitSeconds = 240;
  exercise.timeLimitSeconds = wholeMinutesAtLeast(kArrivalSeconds + 3 * kCircuitSeconds + 180);
}

Exercise holdReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  RandomOptions sameArrival = options;
  sameArrival.holdArrival = arrivalKind(failed.hold);
  Exercise review = randomExercise(ExerciseType::Hold, seed, sameArrival);
  review.stationKind = failed.stationKind;
  review.hold.turns = failed.hold.turns;
  return review;
}

// Where a pattern on `radial` from the fix lies, in the eight points of the compass.
std::string_view compassPoint(double radial) {
  constexpr std::array<std::string_view, 8> kPoints{"north", "northeast", "east", "southeast",
                                                    "south", "southwest", "west", "northwest"};
  constexpr double kPointDegrees = 360.0 / kPoints.size();
  const int sector =
      static_cast<int>(std::floor(normalizeDegrees(radial + kPointDegrees / 2) / kPointDegrees)) %
      static_cast<int>(kPoints.size());
  return kPoints[static_cast<std::size_t>(sector)];
}

std::vector<std::string> holdSentences(const Exercise& exercise) {
  const HoldTask& task = exercise.hold;
  const Station& station = taskStation(exercise);
  const std::string name = stationLabel(station);
  const bool ndb = station.kind == StationKind::Ndb;
  return {"Proceed to " + name + " on heading " + degrees3(task.arrivalHeading) + ".",
          "Hold " + std::string(compassPoint(task.radial)) + " of " + name + " on the " +
              degrees3(task.radial) + (ndb ? " bearing from the NDB" : " radial") +
              ", inbound course " + headingText(task.radial + 180.0) + ", " +
              std::string(turnDirectionName(task.turns)) + " turns, one-minute legs."};
}

// The inbound course through the whole hold: where each inbound leg lay, and the moment of the
// largest deviation the grading measured.
std::vector<StripChart> holdCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const std::optional<double> entry = maker.eventTime(EventKind::EntryBegan);
  if (!entry) return {};
  const double inbound = normalizeDegrees(exercise.hold.radial + 180.0);
  return {maker.chart("Inbound course " + chartDegrees(inbound), "deg",
                      courseTolerance(exercise.stationKind, maker.standard()).value, *entry,
                      maker.endTime(), maker.courseDeviation(inbound))};
}

}  // namespace

HoldArrival arrivalKind(const HoldTask& hold) {
  if (hold.arrival != HoldArrival::Heading) return hold.arrival;
  // The band is the same under either standard.
  const double edgeBand = limitFor(Limit::EntryEdgeBand, Standard::Faa).value;
  const EntryCall call =
      entryFor(hold.arrivalHeading, normalizeDegrees(hold.radial + 180.0), hold.turns, edgeBand);
  if (call.nearEdge()) return HoldArrival::Edge;
  switch (call.recommended) {
    case HoldEntry::Direct:
      return HoldArrival::Direct;
    case HoldEntry::Teardrop:
      return HoldArrival::Teardrop;
    case HoldEntry::Parallel:
      break;
  }
  return HoldArrival::Parallel;
}

const ExerciseTypeSpec kHoldType{
    .type = ExerciseType::Hold,
    .name = "Hold",
    .codeWord = "HOLD",
    .codeExamples = "HOLD-NDB-R030-RIGHT-H250-S12 (or DIRECT, TEARDROP, PARALLEL, EDGE for H250)",
    .menuLine = "Hold: entry and one circuit at a VOR or NDB ",
    .help = {"HOLD-NDB-R030-RIGHT-H250: at an NDB or VOR, on the 030 bearing or radial from",
             "  it, RIGHT or LEFT turns, arrival H250 or DIRECT, TEARDROP, PARALLEL, EDGE"},
    .menuColour = kCyan,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::InboundDeviation,
    .readFields = readHold,
    .writeFields = holdFields,
    .drawSpelled = drawHold,
    .stationKind = holdStation,
    .placeStart = placeHoldStart,
    .reviewLike = holdReview,
    .taskSentences = holdSentences,
    .assess = assessHold,
    .planned = plannedHold,
    .charts = holdCharts,
    .watchTask = watchHold,
};

}  // namespace norvane::grading
