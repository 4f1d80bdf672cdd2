/*
 * Handles the ways of joining an approach's final course: reading and writing the code's option,
 * placing the start and wording the clearance. An Arrival says which way was chosen, and the
 * ApproachLeg filled in by the approach gives the fix, DME, course and altitude it is applied to.
 * Start and clearance share the same helper for the arc's direction, so the words agree with the
 * heading flown. Vectors are the empty case: no option text, a default start and no clearance
 * words.
 */
#include "grading/arrival.h"

#include <array>
#include <cmath>
#include <numbers>

#include "grading/code_fields.h"
#include "grading/seeded_draws.h"

namespace norvane::grading {
namespace {

constexpr std::string_view kProcedureLeft = "PTL";
constexpr std::string_view kProcedureRight = "PTR";
constexpr std::string_view kHoldLeft = "HOLDL";
constexpr std::string_view kHoldRight = "HOLDR";
constexpr std::string_view kArc = "ARC";

// A reversal's arrival is flown from this far before the fix.
constexpr double kArrivalLegNm = 3;

// "north", "northeast", ...: the side a direction points to, as a chart says it.
std::string compassSide(double bearing) {
  static constexpr std::array<std::string_view, 8> kSides{
      "north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest"};
  constexpr double kSector = 45;
  // Rounds to the nearest of eight sectors. 350 degrees gives 7.8, which rounds to 8, and the
  // remainder brings it back to 0, north.
  const auto index =
      static_cast<std::size_t>(std::lround(normalizeDegrees(bearing) / kSector)) % kSides.size();
  return std::string(kSides[index]);
}

std::string feet(double altitude) {
  return std::to_string(static_cast<int>(altitude)) + " ft";
}

}  // namespace

Arrival readArrival(CodeFields& fields, double inbound) {
  Arrival arrival;
  // Looked at without being taken, so a word that is not an arrival stays in place for whoever
  // reads the code next.
  const std::string word = fields.peek();
  if (word == kProcedureLeft || word == kProcedureRight) {
    fields.take("arrival");
    arrival.kind = ArrivalKind::ProcedureTurn;
    arrival.side = word == kProcedureRight ? TurnDirection::Right : TurnDirection::Left;
    // The distance is optional: when the next field does not start with D, withinNm keeps its
    // default of 10 nm.
    if (fields.peek().rfind('D', 0) == 0)
      arrival.withinNm = taggedNumber(fields, "D", 0, kLeastReversalNm, kMostReversalNm,
                                      "procedure turn distance", "D5 to D15");
  } else if (word == kHoldLeft || word == kHoldRight) {
    fields.take("arrival");
    arrival.kind = ArrivalKind::HoldInLieu;
    arrival.side = word == kHoldRight ? TurnDirection::Right : TurnDirection::Left;
  } else if (word == kArc) {
    fields.take("arrival");
    arrival.kind = ArrivalKind::DmeArc;
    arrival.arcNm = taggedNumber(fields, "D", 0, kLeastArrivalArcNm, kMostArrivalArcNm,
                                 "arc distance", "D8 to D15");
    // Kept for the error message, because degreesField takes the field.
    const std::string radialField = fields.peek();
    arrival.arcRadial = degreesField(fields, "R", "radial the arc is joined on");
    // The arc ends on the reciprocal of the inbound course. With 360 inbound that is the 180
    // radial, so joining on 120 is 60 degrees round and accepted, while 170 is 10 degrees and
    // refused.
    const double span =
        std::abs(angleDifference(arrival.arcRadial, normalizeDegrees(inbound + 180.0)));
    if (span < kLeastArrivalArcSpan || span > kMostArrivalArcSpan)
      badField("radial the arc is joined on", radialField,
               "one 20 to 160 degrees round from the final approach course's radial");
  } else if (!word.empty() && word.front() != 'S') {
    // An empty word or one starting with S does not get here and leaves the arrival as vectors.
    badField("arrival", word, kArrivalOptions);
  }
  return arrival;
}

Arrival reviewArrival(const Arrival& failed, int failedCourse, int course) {
  Arrival arrival = failed;
  // Turns the join radial by as much as the course changed, which keeps the span and the
  // direction. From course 360 with radial 120 to course 090 gives 210, still 60 degrees short of
  // the new final radial, 270.
  if (arrival.kind == ArrivalKind::DmeArc)
    arrival.arcRadial = displayDegrees(course - failedCourse + failed.arcRadial);
  return arrival;
}

std::string arrivalFields(const Arrival& arrival) {
  const bool right = arrival.side == TurnDirection::Right;
  switch (arrival.kind) {
    case ArrivalKind::Vectors:
      return "";
    case ArrivalKind::ProcedureTurn: {
      std::string text = "-" + std::string(right ? kProcedureRight : kProcedureLeft);
      // The default distance is left out, so PTL-D10 is written back as PTL; readArrival gives the
      // same Arrival for both.
      if (arrival.withinNm != kChartReversalNm) text += "-D" + std::to_string(arrival.withinNm);
      return text;
    }
    case ArrivalKind::HoldInLieu:
      return "-" + std::string(right ? kHoldRight : kHoldLeft);
    case ArrivalKind::DmeArc:
      return "-" + std::string(kArc) + "-D" + std::to_string(arrival.arcNm) + "-R" +
             degrees3(arrival.arcRadial);
  }
  return "";
}

double sideSign(const Arrival& arrival) {
  return arrival.side == TurnDirection::Right ? 1.0 : -1.0;
}

double finalRadial(const ApproachLeg& leg) {
  return normalizeDegrees(leg.inbound + 180.0);
}

bool arcClockwise(const Arrival& arrival, const ApproachLeg& leg) {
  // Positive means that radials increase from the join to the final one: joined on 120 and ending
  // on 180 is +60, clockwise.
  return angleDifference(finalRadial(leg), arrival.arcRadial) > 0;
}

ArrivalStart arrivalStart(const Arrival& arrival, const ApproachLeg& leg, double airspeed,
                          SeededDraws& draws) {
  ArrivalStart start;
  // Knots to nm flown in a minute: 90 knots is 1.5 nm.
  const double oneMinuteNm = airspeed / 60.0;
  switch (arrival.kind) {
    case ArrivalKind::Vectors:
      // The start keeps its defaults here; placeVectorsArrival is what places a vectored start.
      break;
    case ArrivalKind::ProcedureTurn: {
      // From the runway's side along the final approach course, outbound over the fix.
      start.place = moved(leg.fix, leg.inbound, kArrivalLegNm);
      start.heading = normalizeDegrees(leg.inbound + 180.0);
      const double outboundNm = oneMinuteNm * kTaughtOutboundSeconds / 60.0;
      // The way to the fix, the outbound leg out and back, and four more minutes of flight. At 90
      // knots that is 3 + 6 + 6 = 15 nm.
      start.flownNm = kArrivalLegNm + 2 * outboundNm + oneMinuteNm * 4;
      break;
    }
    case ArrivalKind::HoldInLieu: {
      // Toward the fix on a heading drawn from the seed, so every entry comes up.
      start.heading = draws.between(1, 360);
      // Backed off from the fix against the drawn heading, so holding that heading leads over the
      // fix.
      start.place = moved(leg.fix, start.heading + 180.0, kArrivalLegNm);
      start.flownNm = kArrivalLegNm + oneMinuteNm * 6;
      break;
    }
    case ArrivalKind::DmeArc: {
      // Measured from the DME, which the arc is centred on, and not from the fix.
      start.place = moved(leg.dme, arrival.arcRadial, arrival.arcNm);
      const double sign = arcClockwise(arrival, leg) ? 1.0 : -1.0;
      // At right angles to the radial, so the flight starts along the arc: on the 120 radial, 210
      // for clockwise and 030 for anticlockwise.
      start.heading = normalizeDegrees(arrival.arcRadial + sign * 90.0);
      const double span = std::abs(angleDifference(finalRadial(leg), arrival.arcRadial));
      // Arc length as radius times radians: 12 nm through 60 degrees is about 12.6 nm.
      start.flownNm = arrival.arcNm * span * std::numbers::pi / 180.0;
      break;
    }
  }
  return start;
}

std::string arrivalClearance(const Arrival& arrival, const ApproachLeg& leg,
                             const std::string& fixName) {
  const double outbound = normalizeDegrees(leg.inbound + 180.0);
  // The side is seen flying outbound, so it is turned from the outbound course. With 360 inbound
  // the outbound course is 180, and a right-hand side is 270, west.
  const std::string side = compassSide(outbound + sideSign(arrival) * 90.0);
  switch (arrival.kind) {
    case ArrivalKind::Vectors:
      return "";
    case ArrivalKind::ProcedureTurn:
      return "Cross " + fixName + " outbound at " + feet(leg.altitudeFeet) + ", procedure turn " +
             side + " side of the " + degrees3(displayDegrees(outbound)) +
             " course outbound, within " + std::to_string(arrival.withinNm) + " nm of " + fixName +
             "; maintain " + feet(leg.altitudeFeet) + " until " + fixName + " inbound.";
    case ArrivalKind::HoldInLieu:
      // The holding side named here is the outbound direction from the fix: an inbound course of
      // 360 holds south of it.
      return "Cross " + fixName + " at " + feet(leg.altitudeFeet) + ", hold in lieu of the " +
             "procedure turn, " + compassSide(outbound) + " of " + fixName + ", inbound course " +
             degrees3(displayDegrees(leg.inbound)) + ", " +
             std::string(turnDirectionName(arrival.side)) + " turns; enter, then inbound; " +
             "maintain " + feet(leg.altitudeFeet) + " until " + fixName + " inbound.";
    case ArrivalKind::DmeArc:
      return "Via the " + std::to_string(arrival.arcNm) + " DME arc " +
             (arcClockwise(arrival, leg) ? "clockwise" : "anticlockwise") + " from the " +
             degrees3(arrival.arcRadial) + " radial onto the final approach course; maintain " +
             feet(leg.altitudeFeet) + " until established.";
  }
  // Each arrival kind returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return "";
}

}  // namespace norvane::grading
