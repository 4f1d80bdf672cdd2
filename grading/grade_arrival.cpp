// An approach's arrival: the procedure turn (outbound from the fix, the reversal on the
// manoeuvring side within the chart's distance, the inbound course established before the fix),
// the hold in lieu of it (its entry and airspace, judged as a hold's are, up to the return over
// the fix inbound), the DME arc onto the final (judged as an arc's band and lead radial are).
#include <algorithm>
#include <cmath>
#include <limits>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// The hold in lieu as the hold exercise would fly it: at the fix, on the outbound course's
// radial, the arrival's turns, entered on the heading the flight starts on.
Exercise holdOf(const Exercise& exercise, const Arrival& arrival, const ApproachLeg& leg) {
  Exercise hold;
  hold.type = ExerciseType::Hold;
  hold.seed = exercise.seed;
  hold.stationKind = StationKind::Ndb;
  hold.stations = {Station{"FAF", leg.fix, StationKind::Ndb}};
  hold.hold.radial = displayDegrees(leg.inbound + 180.0);
  hold.hold.turns = arrival.side;
  hold.hold.arrivalHeading = displayDegrees(exercise.startHeading);
  hold.wind = exercise.wind;
  hold.startAirspeed = exercise.startAirspeed;
  hold.startPlace = exercise.startPlace;
  hold.startHeading = exercise.startHeading;
  return hold;
}

// The arc as the arc exercise would fly it, on the approach's DME, ending on the final approach
// course's radial.
Exercise arcOf(const Exercise& exercise, const Arrival& arrival, const ApproachLeg& leg) {
  Exercise arc;
  arc.type = ExerciseType::DmeArc;
  arc.seed = exercise.seed;
  arc.stationKind = StationKind::VorDme;
  arc.stations = {Station{"DME", leg.dme, StationKind::VorDme}};
  arc.arc.startRadial = arrival.arcRadial;
  arc.arc.distanceNm = arrival.arcNm;
  arc.arc.finalRadial = displayDegrees(finalRadial(leg));
  arc.wind = exercise.wind;
  arc.startAirspeed = exercise.startAirspeed;
  arc.startPlace = exercise.startPlace;
  arc.startHeading = exercise.startHeading;
  return arc;
}

void take(ArrivalAssessment& result, const Assessment& from, CriterionId id) {
  for (const Criterion& criterion : from.criteria)
    if (criterion.id == id) result.criteria.push_back(criterion);
}

void takeEvents(ArrivalAssessment& result, const Assessment& from,
                std::initializer_list<EventKind> kinds) {
  for (const Event& event : from.events)
    if (std::find(kinds.begin(), kinds.end(), event.kind) != kinds.end())
      result.events.push_back(event);
}

// Where the turn back onto the inbound course that ended over the fix at `back` began: the
// first of the samples before it that all head within 90 degrees of the inbound course.
std::size_t turnedBackBefore(const Samples& samples, std::size_t back, double inbound) {
  std::size_t first = std::min(back, samples.size());
  while (first > 0 && std::abs(angleDifference(samples[first - 1].heading, inbound)) < 90)
    --first;
  return first;
}

// The first sample from `from` on that keeps within `tolerance` of the final approach course
// for the time that counts as established.
std::optional<std::size_t> establishedFrom(const Samples& samples, std::size_t from,
                                           const ApproachCourse& course, Standard standard) {
  const double after = limitFor(Limit::EstablishedAfter, standard).value;
  std::optional<double> within;
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (course.off(samples[i]) > course.tolerance->value) {
      within.reset();
      continue;
    }
    if (!within) within = samples[i].time;
    if (samples[i].time - *within >= after) return i;
  }
  return std::nullopt;
}

void procedureTurn(ArrivalAssessment& result, const Arrival& arrival, Standard standard,
                   const Samples& samples, const ApproachCourse& course) {
  const ApproachLeg& leg = course.leg;
  const double inbound = normalizeDegrees(leg.inbound);
  const double outbound = normalizeDegrees(leg.inbound + 180.0);
  const double sign = sideSign(arrival);
  const std::optional<Crossing> out = firstCrossing(
      samples, 0, leg.fix, [&](const TrackSample&) { return outbound; },
      limitFor(Limit::PassageRadius, standard).value);
  std::size_t turnedBack = samples.size();
  std::optional<Crossing> back;
  if (out) {
    result.events.push_back({EventKind::StationPassage, out->time, out->place});
    for (std::size_t i = out->index; i < samples.size() && turnedBack == samples.size(); ++i)
      if (std::abs(angleDifference(samples[i].heading, inbound)) < 90) turnedBack = i;
    back = firstCrossing(
        samples, turnedBack, leg.fix, [&](const TrackSample&) { return inbound; },
        std::numeric_limits<double>::infinity());
  }
  const std::size_t backAt = back ? back->index : samples.size();
  result.fixInbound = back ? std::optional<std::size_t>(back->index) : std::nullopt;
  // A flight that never passed the fix outbound (one taken over after it) is the approach's
  // from its start.
  result.approachFrom = out ? turnedBack : 0;
  const std::string noFix = "never over the fix outbound";

  // Outbound: the final approach course held until the reversal's first turn began.
  std::optional<double> outboundOff;
  if (out) {
    const double window = limitFor(Limit::JoinWindow, standard).value;
    const double turning = limitFor(Limit::TurningRate, standard).value;
    std::size_t leave = out->index;
    while (leave < turnedBack &&
           std::abs(angleDifference(samples[leave].heading, outbound)) <= window)
      ++leave;
    while (leave > out->index && std::abs(samples[leave - 1].turnRate) >= turning)
      --leave;
    outboundOff = 0.0;
    for (std::size_t i = out->index; i < leave; ++i)
      outboundOff = std::max(*outboundOff, course.off(samples[i]));
  }
  result.criteria.push_back(
      atMost(CriterionId::OutboundFromFix, standard, outboundOff, noFix, *course.tolerance));

  // The reversal: on the manoeuvring side until turned back, and within the chart's distance
  // until over the fix again.
  std::optional<double> offSide;
  std::optional<double> farthest;
  if (out) {
    offSide = 0.0;
    farthest = 0.0;
    std::size_t offAt = out->index;
    for (std::size_t i = out->index; i < backAt; ++i) {
      const TrackSample& s = samples[i];
      if (i < turnedBack) {
        const double off = -sign * courseOffset(s.position, leg.fix, outbound).cross;
        if (off > *offSide) {
          offSide = off;
          offAt = i;
        }
      }
      farthest = std::max(*farthest, distanceBetween(s.position, leg.fix));
    }
    if (*offSide > 0)
      result.events.push_back({EventKind::Largest, samples[offAt].time, samples[offAt].position});
  }
  result.criteria.push_back(atMost(CriterionId::ReversalSide, standard, offSide, noFix,
                                   limitFor(Limit::ReversalSide, standard)));
  StandardsRow within = limitFor(Limit::ReversalDistance, standard);
  within.value = arrival.withinNm;
  result.criteria.push_back(
      atMost(CriterionId::ReversalDistance, standard, farthest, noFix, within));

  // The leg before the turn back (the 45/180's), held on its heading; an 80/260 has none.
  std::optional<double> legOff;
  if (out) {
    legOff = 0.0;
    const std::vector<Turn> turns =
        turnsIn(samples, out->index, turnedBack, limitFor(Limit::TurningRate, standard).value,
                limitFor(Limit::LeastTurn, standard).value);
    if (turns.size() >= 2) {
      const std::size_t first = turns[turns.size() - 2].last + 1;
      const std::size_t stop = turns.back().first;
      if (const std::optional<double> mean = meanHeading(samples, first, stop))
        for (std::size_t i = first; i < stop; ++i)
          legOff = std::max(*legOff, std::abs(angleDifference(samples[i].heading, *mean)));
    }
  }
  result.criteria.push_back(atMost(CriterionId::ReversalHeading, standard, legOff, noFix,
                                   limitFor(Limit::Heading, standard)));

  // Inbound: established on the final approach course before the fix.
  std::optional<double> before;
  if (turnedBack < samples.size()) {
    result.events.push_back(
        {EventKind::InboundTurn, samples[turnedBack].time, samples[turnedBack].position});
    if (const std::optional<std::size_t> at =
            establishedFrom(samples, turnedBack, course, standard))
      before = -courseOffset(samples[*at].position, leg.fix, inbound).along;
  }
  result.criteria.push_back(atLeast(CriterionId::ReversalIntercept, standard, before,
                                    out ? "never established inbound" : noFix,
                                    limitFor(Limit::ReversalIntercept, standard)));
}

// The return over the fix inbound that ends the entry: the first crossing of the fix's line
// inbound after the aircraft has headed outbound; in a flight that never did (one taken over
// after the entry), the first crossing at all.
std::optional<std::size_t> entryReturn(const Samples& samples, const ApproachLeg& leg) {
  const double inbound = normalizeDegrees(leg.inbound);
  const auto crossing = [&](std::size_t from) -> std::optional<std::size_t> {
    const std::optional<Crossing> found = firstCrossing(
        samples, from, leg.fix, [&](const TrackSample&) { return inbound; },
        std::numeric_limits<double>::infinity());
    if (!found) return std::nullopt;
    return found->index;
  };
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (std::abs(angleDifference(samples[i].heading, inbound + 180.0)) < 90) return crossing(i);
  return crossing(0);
}

void holdInLieu(ArrivalAssessment& result, const Exercise& exercise, const Arrival& arrival,
                Standard standard, const Track& track, const ApproachLeg& leg) {
  const Samples& samples = track.samples;
  // A flight that begins past the fix inbound (one taken over there) has no entry left to fly.
  if (!samples.empty() && courseOffset(samples.front().position, leg.fix, leg.inbound).along > 0 &&
      std::abs(angleDifference(samples.front().heading, leg.inbound)) < 90)
    return;
  const Exercise hold = holdOf(exercise, arrival, leg);
  const std::optional<std::size_t> back = entryReturn(samples, leg);
  // The entry and its airspace are the hold's up to the return over the fix inbound; the
  // approach goes on from the turn back onto the inbound course.
  const std::size_t end = back ? std::min(*back + 1, track.samples.size()) : track.samples.size();
  Track entry;
  entry.samples.assign(track.samples.begin(),
                       track.samples.begin() + static_cast<std::ptrdiff_t>(end));
  const Assessment judged = assessHold(hold, standard, entry);
  result.fixInbound = back;
  result.approachFrom = turnedBackBefore(track.samples, end, leg.inbound);
  take(result, judged, CriterionId::HoldEntry);
  take(result, judged, CriterionId::HoldingAirspace);
  takeEvents(
      result, judged,
      {EventKind::EntryBegan, EventKind::EntryJoined, EventKind::EntryFlown, EventKind::Largest});
}

void dmeArc(ArrivalAssessment& result, const Exercise& exercise, const Arrival& arrival,
            Standard standard, const Track& track, const ApproachLeg& leg) {
  const Assessment judged = assessArc(arcOf(exercise, arrival, leg), standard, track);
  take(result, judged, CriterionId::ArcDistance);
  take(result, judged, CriterionId::FinalLeadRadial);
  takeEvents(result, judged, {EventKind::FinalTurn});
  // The largest distance off the arc is the first largest the arc marks.
  const auto largest = std::find_if(judged.events.begin(), judged.events.end(),
                                    [](const Event& e) { return e.kind == EventKind::Largest; });
  if (largest != judged.events.end()) result.events.push_back(*largest);
}

// The taught 45/180 in still air from over the fix: outbound, the 45-degree leg, the turn back,
// the intercept and inbound to the fix.
Polyline taughtProcedureTurn(const Arrival& arrival, const ApproachLeg& leg, double airspeed) {
  constexpr double kStepSeconds = 1;
  constexpr double kRate = 3;
  const double sign = sideSign(arrival);
  const double outbound = leg.inbound + 180.0;
  Position place = leg.fix;
  double heading = outbound;
  Polyline line{place};
  const auto fly = [&](double seconds, double rate) {
    for (double t = 0; t < seconds; t += kStepSeconds) {
      heading += rate * kStepSeconds;
      place = moved(place, heading, airspeed * kStepSeconds / 3600.0);
      line.push_back(place);
    }
  };
  fly(kTaughtOutboundSeconds, 0);
  fly(kReversalAngle / kRate, sign * kRate);
  fly(kReversalLegSeconds, 0);
  fly(180 / kRate, -sign * kRate);
  // On the intercept heading until a turn's radius from the course, then onto it.
  const double radius = standardRateRadius(airspeed);
  constexpr double kMostSeconds = 600;
  for (double t = 0;
       t < kMostSeconds && std::abs(courseOffset(place, leg.fix, leg.inbound).cross) > radius;
       t += kStepSeconds)
    fly(kStepSeconds, 0);
  fly(kReversalAngle / kRate, -sign * kRate);
  line.push_back(leg.fix);
  return line;
}

// The chart's distance round the fix on the manoeuvring side.
Polyline reversalLimit(const Arrival& arrival, const ApproachLeg& leg) {
  constexpr int kSteps = 36;
  const double outbound = leg.inbound + 180.0;
  Polyline line;
  for (int step = 0; step <= kSteps; ++step)
    line.push_back(
        moved(leg.fix, outbound + sideSign(arrival) * 180.0 * step / kSteps, arrival.withinNm));
  return line;
}

}  // namespace

ArrivalAssessment assessArrival(const Exercise& exercise, const Arrival& arrival, Standard standard,
                                const Track& track, const ApproachCourse& course) {
  ArrivalAssessment result;
  switch (arrival.kind) {
    case ArrivalKind::Vectors:
      break;
    case ArrivalKind::ProcedureTurn:
      procedureTurn(result, arrival, standard, track.samples, course);
      break;
    case ArrivalKind::HoldInLieu:
      holdInLieu(result, exercise, arrival, standard, track, course.leg);
      break;
    case ArrivalKind::DmeArc:
      dmeArc(result, exercise, arrival, standard, track, course.leg);
      break;
  }
  return result;
}

Criterion procedureAltitudeCriterion(Standard standard, const Samples& samples, std::size_t end,
                                     double altitudeFeet) {
  std::optional<double> below;
  std::size_t lowest = 0;
  for (std::size_t i = 0; i < end && i < samples.size(); ++i) {
    const double under = std::max(0.0, altitudeFeet - samples[i].altitude);
    if (!below || under > *below) {
      below = under;
      lowest = i;
    }
  }
  Criterion criterion = atMost(CriterionId::BelowProcedureAltitude, standard, below, "never flown",
                               limitFor(Limit::ProcedureAltitude, standard));
  if (below) criterion.measuredAt = samples[lowest].time;
  return criterion;
}

IdealPath plannedArrival(const Exercise& exercise, const Arrival& arrival, const ApproachLeg& leg,
                         Standard standard) {
  switch (arrival.kind) {
    case ArrivalKind::Vectors:
      break;
    case ArrivalKind::ProcedureTurn:
      return {{taughtProcedureTurn(arrival, leg, exercise.startAirspeed)},
              {reversalLimit(arrival, leg)}};
    case ArrivalKind::HoldInLieu:
      return plannedHold(holdOf(exercise, arrival, leg), standard);
    case ArrivalKind::DmeArc:
      return plannedArc(arcOf(exercise, arrival, leg), standard);
  }
  return {};
}

}  // namespace norvane::grading
