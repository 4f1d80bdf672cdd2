// A hold: the entry the arrival calls for and the one flown, the holding airspace, and one full
// circuit after the entry (outbound timing and heading, the inbound leg, the turns).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// The pattern in its own frame: `along` the inbound course from the fix, `side` toward the
// holding side.
struct PatternPoint {
  double along = 0;
  double side = 0;
};

struct HoldPattern {
  Position fix;
  double inbound = 0;
  double holdingSign = 1;  // +1 when the holding side is right of the inbound course
  double inboundHeading = 0;
  double leg = 0;     // nm of the one-minute inbound leg
  double radius = 0;  // nm of a standard-rate turn
  double inboundGroundspeed = 0;
  double outboundGroundspeed = 0;
  double idealOutboundSeconds = 0;  // timed from abeam, or from the turn's end when later

  PatternPoint of(Position place) const {
    const CourseOffset offset = courseOffset(place, fix, inbound);
    return {offset.along, holdingSign * offset.cross};
  }
  Position at(PatternPoint point) const {
    return moved(moved(fix, inbound, point.along), inbound + 90.0 * holdingSign, point.side);
  }
};

HoldPattern patternFor(const Exercise& exercise, Standard standard, double airspeed, Wind wind) {
  HoldPattern pattern;
  pattern.fix = taskStation(exercise).place;
  pattern.inbound = normalizeDegrees(exercise.hold.radial + 180.0);
  pattern.holdingSign = exercise.hold.turns == TurnDirection::Right ? 1.0 : -1.0;
  pattern.inboundHeading =
      headingForTrack(pattern.inbound, airspeed, wind).value_or(pattern.inbound);
  const auto speed = [&](double heading) {
    const Position velocity = groundVelocity(heading, airspeed, wind);
    return std::hypot(velocity.x, velocity.y);
  };
  pattern.inboundGroundspeed = speed(pattern.inboundHeading);
  pattern.outboundGroundspeed = speed(
      headingForTrack(pattern.inbound + 180.0, airspeed, wind).value_or(pattern.inbound + 180));
  const double legSeconds = limitFor(Limit::HoldLegTime, standard).value;
  pattern.leg = pattern.inboundGroundspeed * legSeconds / 3600.0;
  // A turn through 180 degrees drifts with the wind only: its own path comes back to where it
  // began along the course. So the inbound leg is a minute when the outbound leg makes good the
  // minute's distance and the drift of the turn at the far end; and, with a headwind inbound,
  // the drift of the turn at the fix too, which then carries the aircraft past abeam before the
  // turn is done and the timing begins at its end.
  const double turnSeconds = 180.0 / limitFor(Limit::StandardRate, standard).value;
  const double windAlong = wind.knots * std::cos((wind.fromDegrees + 180.0 - pattern.inbound) *
                                                 std::numbers::pi / 180.0);
  pattern.idealOutboundSeconds =
      (pattern.inboundGroundspeed * legSeconds + windAlong * turnSeconds +
       std::min(windAlong, 0.0) * turnSeconds) /
      pattern.outboundGroundspeed;
  pattern.radius = standardRateRadius(airspeed);
  return pattern;
}

// How far a place lies outside the pattern widened by the margins (0 inside it). The pattern
// is every point within a turn radius of the line joining its two turns' centres.
double outsideAirspace(const HoldPattern& pattern, Position place, double holdingMargin,
                       double otherMargin) {
  const PatternPoint point = pattern.of(place);
  const double nearestAlong = std::clamp(point.along, -pattern.leg, 0.0);
  const double fromCentreLine = std::hypot(point.along - nearestAlong, point.side - pattern.radius);
  const double margin = point.side >= 0 ? holdingMargin : otherMargin;
  return std::max(0.0, fromCentreLine - pattern.radius - margin);
}

Polyline racetrack(const HoldPattern& pattern) {
  constexpr int kStepsPerTurn = 36;
  const double r = pattern.radius;
  Polyline line{pattern.at({-pattern.leg, 0})};
  for (int step = 0; step <= kStepsPerTurn; ++step) {
    const double angle = std::numbers::pi * step / kStepsPerTurn;
    line.push_back(pattern.at({r * std::sin(angle), r - r * std::cos(angle)}));
  }
  for (int step = 0; step <= kStepsPerTurn; ++step) {
    const double angle = std::numbers::pi * step / kStepsPerTurn;
    line.push_back(pattern.at({-pattern.leg - r * std::sin(angle), r + r * std::cos(angle)}));
  }
  return line;
}

Polyline airspaceOutline(const HoldPattern& pattern, double holdingMargin, double otherMargin) {
  constexpr int kStepsPerEnd = 36;
  const double r = pattern.radius;
  Polyline outline;
  // Round the fix's end from the holding side to the other, then round the far end back; the
  // angle is measured from the inbound course toward the holding side.
  for (const double end : {0.0, -pattern.leg}) {
    const double first = end == 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    for (int step = 0; step <= kStepsPerEnd; ++step) {
      const double angle = first - std::numbers::pi * step / kStepsPerEnd;
      const bool holdingSide = r + (r + holdingMargin) * std::sin(angle) >= 0;
      const double reach = r + (holdingSide ? holdingMargin : otherMargin);
      outline.push_back(pattern.at({end + reach * std::cos(angle), r + reach * std::sin(angle)}));
    }
  }
  outline.push_back(outline.front());
  return outline;
}

std::optional<HoldEntry> entryFlown(const Samples& samples, std::size_t from, std::size_t end,
                                    const HoldPattern& pattern, Standard standard) {
  const std::vector<Turn> turns =
      turnsIn(samples, from, end, limitFor(Limit::TurningRate, standard).value,
              limitFor(Limit::LeastTurn, standard).value);
  const double outbound = pattern.inbound + 180.0;
  const double teardrop =
      outbound - pattern.holdingSign * limitFor(Limit::TeardropOffset, standard).value;
  const double leastStraight = limitFor(Limit::LeastStraight, standard).value;
  for (std::size_t k = 0; k <= turns.size(); ++k) {
    const std::size_t first = k == 0 ? from : turns[k - 1].last + 1;
    const std::size_t stop = k < turns.size() ? turns[k].first : std::min(end, samples.size());
    if (first >= stop || samples[stop - 1].time - samples[first].time < leastStraight) continue;
    // The direction the segment made good: in a crosswind the heading is off it by the
    // correction, three times the inbound one on an outbound leg.
    const double track = bearingTo(samples[first].position, samples[stop - 1].position);
    const double offTeardrop = std::abs(angleDifference(track, teardrop));
    const double offOutbound = std::abs(angleDifference(track, outbound));
    if (offTeardrop <= limitFor(Limit::TeardropHeading, standard).value &&
        offTeardrop < offOutbound)
      return HoldEntry::Teardrop;
    if (offOutbound > limitFor(Limit::EntryOutboundWindow, standard).value) continue;
    // Outbound: a direct entry turns onward in the holding direction, a parallel one back
    // against it; before that turn, the side of the inbound course tells them apart.
    if (k < turns.size())
      return turns[k].change * pattern.holdingSign > 0 ? HoldEntry::Direct : HoldEntry::Parallel;
    return pattern.of(samples[stop - 1].position).side >= 0 ? HoldEntry::Direct
                                                            : HoldEntry::Parallel;
  }
  return std::nullopt;
}

std::string headingText(double heading) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", displayDegrees(heading));
  return text;
}

Criterion entryCriterion(const std::optional<Crossing>& arrival, const EntryCall& call,
                         std::optional<HoldEntry> flown) {
  Criterion criterion;
  criterion.name = "Entry (recommended for the arrival)";
  criterion.source = Source::IcaoProcedures;
  criterion.role = roleOf(criterion.source);
  if (!arrival) {
    criterion.valueText = "never over the fix";
    criterion.limitText = "the sector's entry";
    return criterion;
  }
  criterion.valueText = flown ? std::string(holdEntryName(*flown)) : "none recognised";
  criterion.limitText = std::string(holdEntryName(call.recommended));
  if (call.nearEdge()) criterion.limitText += " or " + std::string(holdEntryName(call.alsoCorrect));
  criterion.limitText += " (heading " + headingText(arrival->heading) + " at the fix)";
  criterion.passed = flown && call.accepts(*flown);
  return criterion;
}

Criterion airspaceCriterion(Standard standard, std::optional<double> outside) {
  Criterion criterion;
  criterion.name = "Largest distance outside the holding airspace";
  criterion.value = outside;
  char text[32];
  if (outside) std::snprintf(text, sizeof text, "%.2f", *outside);
  criterion.valueText = outside ? text : "never over the fix";
  criterion.limitText = "0 (inside)";
  criterion.unit = "nm";
  criterion.source = standardSource(standard);
  criterion.role = roleOf(criterion.source);
  // Judged as shown, to a hundredth of a mile.
  criterion.passed = outside && std::round(*outside * 100.0) <= 0;
  return criterion;
}

// The circuit after the entry, from the fix round to the fix.
struct Circuit {
  std::optional<double> outboundSeconds;
  std::optional<double> outboundHeadingError;
  double idealOutboundHeading = 0;
  std::optional<double> inboundSeconds;
  std::optional<double> largestInboundDeviation;
  std::optional<double> timingStart;
  std::optional<std::size_t> inboundTurn;
};

Circuit circuitFlown(const Samples& samples, const Crossing& over, const Crossing& back,
                     const HoldPattern& pattern, Standard standard) {
  Circuit circuit;
  const double outbound = pattern.inbound + 180.0;
  // Triple the inbound leg's wind correction outbound, the other way round.
  circuit.idealOutboundHeading =
      normalizeDegrees(outbound - 3.0 * angleDifference(pattern.inboundHeading, pattern.inbound));
  const std::vector<Turn> turns =
      turnsIn(samples, over.index, back.index, limitFor(Limit::TurningRate, standard).value,
              limitFor(Limit::LeastTurn, standard).value);
  const double window = limitFor(Limit::LegWindow, standard).value;
  for (std::size_t k = 0; k + 1 < turns.size(); ++k) {
    const std::size_t legStart = turns[k].last + 1;
    const std::size_t legEnd = turns[k + 1].first;
    const std::optional<double> heading = meanHeading(samples, legStart, legEnd);
    if (!heading || std::abs(angleDifference(*heading, outbound)) > window) continue;
    // Timing begins abeam the fix, or where the turn outbound ends when that is later.
    double timingStart = samples[legStart].time;
    const std::optional<Crossing> abeam = firstCrossing(
        samples, over.index, pattern.fix, [&](const TrackSample&) { return outbound; },
        std::numeric_limits<double>::infinity());
    if (abeam && abeam->index <= legEnd) timingStart = std::max(timingStart, abeam->time);
    circuit.timingStart = timingStart;
    circuit.outboundSeconds = samples[legEnd].time - timingStart;
    circuit.outboundHeadingError =
        std::abs(angleDifference(*heading, circuit.idealOutboundHeading));
    circuit.inboundTurn = legEnd;
    const std::size_t inboundStart = turns[k + 1].last + 1;
    circuit.inboundSeconds = back.time - samples[std::min(inboundStart, back.index - 1)].time;
    const double cone = limitFor(Limit::StationCone, standard).value;
    double largest = 0;
    for (std::size_t i = inboundStart; i < back.index; ++i) {
      if (distanceBetween(samples[i].position, pattern.fix) < cone) continue;
      largest = std::max(
          largest, std::abs(angularDeviation(samples[i].position, pattern.fix, pattern.inbound)));
    }
    circuit.largestInboundDeviation = largest;
    break;
  }
  return circuit;
}

// The mean rate of the turns of the hold, by time.
std::optional<double> meanTurnRate(const Samples& samples, std::size_t from, std::size_t end,
                                   Standard standard) {
  double turning = 0;
  double total = 0;
  for (const Turn& turn : turnsIn(samples, from, end, limitFor(Limit::TurningRate, standard).value,
                                  limitFor(Limit::LeastTurn, standard).value)) {
    for (std::size_t i = turn.first; i <= turn.last && i + 1 < samples.size(); ++i) {
      const double span = samples[i + 1].time - samples[i].time;
      turning += std::abs(samples[i].turnRate) * span;
      total += span;
    }
  }
  if (total <= 0) return std::nullopt;
  return turning / total;
}

}  // namespace

IdealPath plannedHold(const Exercise& exercise, Standard standard) {
  const HoldPattern pattern =
      patternFor(exercise, standard, exercise.startAirspeed, exercise.wind.value_or(Wind{}));
  IdealPath ideal;
  ideal.path.push_back(racetrack(pattern));
  ideal.band.push_back(airspaceOutline(pattern, limitFor(Limit::HoldingSideMargin, standard).value,
                                       limitFor(Limit::NonHoldingSideMargin, standard).value));
  return ideal;
}

Assessment assessHold(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position fix = taskStation(exercise).place;
  const double passageRadius = limitFor(Limit::PassageRadius, standard).value;
  const double passageGap = limitFor(Limit::FlownPassage, standard).value;
  const double inbound = normalizeDegrees(exercise.hold.radial + 180.0);
  const auto alongInbound = [&](const TrackSample&) { return inbound; };

  // Over the fix on arrival (square to the heading flown then), then back over it on the
  // inbound course after the entry, and again after one circuit.
  const std::optional<Crossing> arrival = firstCrossing(
      samples, 0, fix, [](const TrackSample& sample) { return sample.heading; }, passageRadius);
  std::optional<Crossing> entered;
  std::optional<Crossing> circled;
  if (arrival)
    entered = firstCrossing(samples, indexAt(samples, arrival->time + passageGap), fix,
                            alongInbound, passageRadius);
  if (entered)
    circled = firstCrossing(samples, indexAt(samples, entered->time + passageGap), fix,
                            alongInbound, passageRadius);

  Assessment result;
  HoldPattern pattern =
      patternFor(exercise, standard, exercise.startAirspeed, exercise.wind.value_or(Wind{}));
  EntryCall call;
  std::optional<HoldEntry> flown;
  std::optional<double> outside;
  if (arrival) {
    const TrackSample& atFix = samples[arrival->index];
    pattern = patternFor(exercise, standard, atFix.airspeed, atFix.wind);
    call = entryFor(arrival->heading, inbound, exercise.hold.turns,
                    limitFor(Limit::EntryEdgeBand, standard).value);
    const std::size_t entryEnd = entered ? entered->index : samples.size();
    flown = entryFlown(samples, arrival->index, entryEnd, pattern, standard);
    result.events.push_back({EventKind::EntryBegan, arrival->time, arrival->place});
    // A parallel entry's outbound leg lies on the other side: it gets room all round.
    const double holdingMargin = limitFor(Limit::HoldingSideMargin, standard).value;
    const double otherMargin = limitFor(Limit::NonHoldingSideMargin, standard).value;
    const double parallelMargin = limitFor(Limit::ParallelEntryMargin, standard).value;
    const std::size_t checkedEnd = circled ? circled->index : samples.size();
    outside = 0.0;
    for (std::size_t i = arrival->index; i < checkedEnd; ++i) {
      const bool parallelEntry = flown == HoldEntry::Parallel && i < entryEnd;
      outside = std::max(*outside, outsideAirspace(pattern, samples[i].position,
                                                   parallelEntry ? parallelMargin : holdingMargin,
                                                   parallelEntry ? parallelMargin : otherMargin));
    }
  }
  result.criteria.push_back(entryCriterion(arrival, call, flown));
  result.criteria.push_back(airspaceCriterion(standard, outside));

  Circuit circuit;
  if (entered) result.events.push_back({EventKind::EntryFlown, entered->time, entered->place});
  if (entered && circled) {
    circuit = circuitFlown(samples, *entered, *circled, pattern, standard);
    if (circuit.timingStart)
      result.events.push_back({EventKind::OutboundTiming, *circuit.timingStart,
                               positionAt(samples, *circuit.timingStart)});
    if (circuit.inboundTurn)
      result.events.push_back({EventKind::InboundTurn, samples[*circuit.inboundTurn].time,
                               samples[*circuit.inboundTurn].position});
    result.events.push_back({EventKind::StationPassage, circled->time, circled->place});
  }
  const std::string noCircuit = entered && circled ? "no outbound leg" : "no circuit flown";
  Criterion heading =
      atMost("Outbound heading off the wind-corrected one", circuit.outboundHeadingError, noCircuit,
             limitFor(Limit::Heading, standard));
  heading.limitText += " off " + headingText(circuit.idealOutboundHeading);
  result.criteria.push_back(heading);
  result.criteria.push_back(atMost("Largest inbound course deviation",
                                   circuit.largestInboundDeviation, noCircuit,
                                   courseTolerance(exercise.stationKind, standard)));
  const double legSeconds = limitFor(Limit::HoldLegTime, standard).value;
  result.criteria.push_back(near("Outbound time (wind adjusted)", circuit.outboundSeconds,
                                 noCircuit, pattern.idealOutboundSeconds,
                                 limitFor(Limit::OutboundTimeTolerance, standard)));
  result.criteria.push_back(near("Inbound leg time", circuit.inboundSeconds, noCircuit, legSeconds,
                                 limitFor(Limit::InboundLegTolerance, standard)));
  const std::size_t turnsEnd = circled ? circled->index : samples.size();
  result.criteria.push_back(
      near("Rate of the turns",
           arrival ? meanTurnRate(samples, arrival->index, turnsEnd, standard) : std::nullopt,
           "no turns", limitFor(Limit::StandardRate, standard).value,
           limitFor(Limit::TurnRateTolerance, standard)));
  result.done = circled.has_value();
  result.ideal.path.push_back(racetrack(pattern));
  result.ideal.band.push_back(
      airspaceOutline(pattern, limitFor(Limit::HoldingSideMargin, standard).value,
                      limitFor(Limit::NonHoldingSideMargin, standard).value));
  return result;
}

}  // namespace norvane::grading
