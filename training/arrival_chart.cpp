/*
 * Turns an exercise's arrival into lines and a sentence for the approach chart. The plan view
 * first asks arrivalChartReach for the points its scale must take in, then has drawArrivalOnChart
 * draw in the view fitted to them. Both rest on the same geometry, so what is fitted and what is
 * drawn agree; the procedure turn's return leg and arrowheads are added only when drawing. Nothing
 * is kept between calls, and vectors give an empty reach, no lines and an empty note.
 */
#include "training/arrival_chart.h"

#include "grading/assessment.h"
#include "grading/code_fields.h"
#include "grading/standards.h"
#include "platform/palette.h"

namespace norvane::training {
namespace {

constexpr int kArrivalColour = kLightBlue;
// The barb: where it leaves the outbound course, its leg at the reversal angle and the return
// leg beside it, with its arrowhead.
constexpr double kBarbFromFixNm = 3;
constexpr double kBarbLegNm = 1.5;
constexpr double kBarbReturnOffsetNm = 0.4;
constexpr double kArrowSpreadDegrees = 25;
constexpr double kArrowNm = 0.3;

// The sign picks the side: inbound 090 makes outbound 270, and a sign of +1 adds the reversal
// angle to that while -1 takes it off. The tip must stay the last point, since barbReturn starts
// from it.
grading::Polyline barb(const grading::Arrival& arrival, const grading::ApproachLeg& leg) {
  const double outbound = leg.inbound + 180.0;
  const double leave = outbound + grading::sideSign(arrival) * grading::kReversalAngle;
  const Position from = moved(leg.fix, outbound, kBarbFromFixNm);
  const Position tip = moved(from, leave, kBarbLegNm);
  return {from, tip};
}

grading::Polyline barbReturn(const grading::Arrival& arrival, const grading::ApproachLeg& leg) {
  const grading::Polyline out = barb(arrival, leg);
  // Exactly opposite to the barb's own heading, so the return leg runs parallel to it and ends 0.4
  // nm aside of where the barb left the course.
  const double back = leg.inbound + grading::sideSign(arrival) * grading::kReversalAngle;
  // Square to the course on the barb's side: inbound 090 with a sign of +1 gives 0, the same as
  // outbound 270 plus 90.
  const double aside = leg.inbound - grading::sideSign(arrival) * 90.0;
  const Position start = moved(out.back(), aside, kBarbReturnOffsetNm);
  return {start, moved(start, back, kBarbLegNm)};
}

// What the chart draws of the arrival: the barb, the hold's racetrack, the arc.
grading::Polyline arrivalLine(const grading::Exercise& exercise, const grading::ApproachLeg& leg) {
  const grading::Arrival& arrival = exercise.approach.arrival;
  switch (arrival.kind) {
    case grading::ArrivalKind::Vectors:
      return {};
    case grading::ArrivalKind::ProcedureTurn:
      return barb(arrival, leg);
    case grading::ArrivalKind::HoldInLieu:
    case grading::ArrivalKind::DmeArc:
      // The hold's path is its racetrack; the arc's ends with the arc itself.
      return grading::plannedArrival(exercise, arrival, leg, grading::Standard::Faa).path.back();
  }
  return {};
}

}  // namespace

grading::Polyline arrivalChartReach(const grading::Exercise& exercise,
                                    const grading::ApproachLeg& leg) {
  // The return leg is not among these points; it lies 0.4 nm from the barb, inside the 1 nm margin
  // planView adds.
  const grading::Polyline drawn = arrivalLine(exercise, leg);
  // Mirrored across the final approach course too, so the course keeps the middle of the view
  // and the names beside it keep their room.
  grading::Polyline reach = drawn;
  for (const Position& place : drawn) {
    // Measured and rebuilt from the same origin, so only the side changes: a point 5 nm along and
    // 2 nm across adds one 5 nm along and -2 nm across.
    const grading::CourseOffset offset = grading::courseOffset(place, leg.dme, leg.inbound);
    reach.push_back(
        moved(moved(leg.dme, leg.inbound, offset.along), leg.inbound + 90.0, -offset.cross));
  }
  return reach;
}

void drawArrivalOnChart(Run& run, const MapView& view, const grading::Exercise& exercise,
                        const grading::ApproachLeg& leg) {
  const grading::Arrival& arrival = exercise.approach.arrival;
  if (arrival.kind == grading::ArrivalKind::Vectors) return;
  if (arrival.kind != grading::ArrivalKind::ProcedureTurn) {
    drawMapPolyline(run, view, arrivalLine(exercise, leg), kArrivalColour, LineStyle::Solid);
    return;
  }
  drawMapPolyline(run, view, barb(arrival, leg), kArrivalColour, LineStyle::Solid);
  const grading::Polyline back = barbReturn(arrival, leg);
  drawMapPolyline(run, view, back, kArrivalColour, LineStyle::Solid);
  // Taken from the leg's own ends, so the arrowhead's strokes, 25 degrees either side of straight
  // back, follow whatever barbReturn gives.
  const double heading = grading::bearingTo(back.front(), back.back());
  for (const double side : {-kArrowSpreadDegrees, kArrowSpreadDegrees})
    drawMapPolyline(run, view, {back.back(), moved(back.back(), heading + 180.0 + side, kArrowNm)},
                    kArrivalColour, LineStyle::Solid);
}

std::string arrivalChartNote(const grading::Arrival& arrival, const grading::ApproachLeg& leg,
                             const std::string& fixName) {
  switch (arrival.kind) {
    case grading::ArrivalKind::Vectors:
      return "";
    case grading::ArrivalKind::ProcedureTurn:
      return "Procedure turn " +
             std::string(arrival.side == grading::TurnDirection::Left ? "left" : "right") +
             " of the outbound course, within " + std::to_string(arrival.withinNm) + " nm of " +
             fixName;
    case grading::ArrivalKind::HoldInLieu:
      return "Hold in lieu of the procedure turn at " + fixName + ", " +
             std::string(grading::turnDirectionName(arrival.side)) + " turns, inbound " +
             grading::degrees3(grading::displayDegrees(leg.inbound));
    case grading::ArrivalKind::DmeArc:
      return std::to_string(arrival.arcNm) + " DME arc from the " +
             grading::degrees3(arrival.arcRadial) + " radial onto the final approach course";
  }
  return "";
}

}  // namespace norvane::training
