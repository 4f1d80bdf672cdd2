/*
 * Sets up, words, plans and grades a missed approach that ends in a hold. placeMissedHold appends
 * the holding fix to the exercise's stations and fills in the hold's fields; the sentence, the
 * planned path and the grading read both back, taking the last station as the fix, so it has to be
 * placed first and stay last. In grading, assessMissedHold starts from the sample where the climb
 * began and works forward to the turn and the fix. The hold itself goes to the hold exercise's own
 * planner and assessor, through the copy that missedApproachHold makes.
 */
#include "grading/missed_hold.h"

#include <algorithm>
#include <cmath>

#include "grading/approach_arrival.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/criteria.h"
#include "grading/exercise_draws.h"
#include "grading/ils_type.h"
#include "grading/sample_scan.h"

namespace norvane::grading {
namespace {

// The list must not be empty, and without a missed approach hold its last entry is some other
// station, so call this only once placeMissedHold has run.
const Station& holdingFix(const Exercise& exercise) {
  return exercise.stations.back();
}

// The inbound course of the hold: the course the missed approach flies to the fix.
double holdInbound(const Exercise& exercise) {
  return normalizeDegrees(exercise.hold.radial + 180.0);
}

}  // namespace

double missedTurnAltitude(const Exercise& exercise) {
  const double minimum = exercise.type == ExerciseType::NonPrecisionApproach
                             ? exercise.nonPrecision.mdaFeet
                             : kDecisionAltitudeFeet;
  // The FAA climb is used whatever standard grades the flight, so the altitude told to the pilot
  // is also the one graded.
  return minimum + limitFor(Limit::MissedApproachClimb, Standard::Faa).value;
}

std::optional<std::size_t> missedHoldClimb(const Exercise& exercise, const Samples& samples,
                                           std::size_t from) {
  // A level or sinking sample discards the climb so far, and the result is where the lasting climb
  // started, not where it reached the altitude. With a turn altitude of 1000 ft, a climb from 500
  // to 700, one level sample and a climb on to 1000 give the first climbing sample after the level
  // one.
  const double turn = missedTurnAltitude(exercise);
  std::optional<std::size_t> start;
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (samples[i].verticalSpeed <= 0) {
      start.reset();
      continue;
    }
    if (!start) start = i;
    if (samples[i].altitude >= turn) return start;
  }
  return std::nullopt;
}

void placeMissedHold(Exercise& exercise, SeededDraws& draws, Position threshold) {
  // The side is drawn before the name; swapping the two would change what a given seed places.
  const double side = draws.coin() ? 1.0 : -1.0;
  Station fix;
  fix.name = drawStationName(draws, exercise.stations);
  fix.kind = StationKind::VorDme;
  fix.place =
      moved(threshold, exercise.approach.course + side * kHoldingFixOffDegrees, kHoldingFixNm);
  exercise.stations.push_back(fix);
  // The hold lies on the far side of the fix from the runway, on the course from it.
  const double inbound = bearingTo(threshold, fix.place);
  // On a final of 270 with side +1 the fix bears 330 from the threshold, so the inbound course and
  // arrival heading are 330 and the radial is 150, which points from the fix back to the
  // threshold.
  exercise.hold.radial = displayDegrees(inbound + 180.0);
  exercise.hold.turns = TurnDirection::Right;
  exercise.hold.arrival = HoldArrival::Heading;
  exercise.hold.arrivalHeading = displayDegrees(inbound);
  // Adds to the limit, so the approach's own limit must already be set.
  exercise.timeLimitSeconds += kMissedHoldSeconds;
}

std::string missedHoldSentence(const Exercise& exercise) {
  const Station& fix = holdingFix(exercise);
  // A positive difference is a turn to the right: 330 inbound against a final of 270 gives +60.
  const double turn = angleDifference(holdInbound(exercise), exercise.approach.course);
  return "Missed approach: climb straight ahead to " + feetText(missedTurnAltitude(exercise)) +
         ", then turn " + (turn > 0 ? "right" : "left") + " direct to " + stationLabel(fix) +
         " (N selects it), climbing to " + feetText(kInterceptAltitudeFeet) + "; hold at " +
         fix.name + ", inbound course " + degrees3(displayDegrees(holdInbound(exercise))) +
         ", right turns, one circuit; the exercise ends over the fix.";
}

void addPlannedHold(const Exercise& exercise, Standard standard, IdealPath& ideal) {
  if (!exercise.approach.missedHold) return;
  const IdealPath hold = plannedHold(missedApproachHold(exercise), standard);
  ideal.path.insert(ideal.path.end(), hold.path.begin(), hold.path.end());
  ideal.band.insert(ideal.band.end(), hold.band.begin(), hold.band.end());
}

Exercise missedApproachHold(const Exercise& exercise) {
  // The copy keeps the radial, turns and arrival set by placeMissedHold; only the type and the
  // stations are narrowed to the hold.
  Exercise hold = exercise;
  hold.type = ExerciseType::Hold;
  hold.stationKind = holdingFix(exercise).kind;
  hold.stations = {holdingFix(exercise)};
  return hold;
}

void assessMissedHold(const Exercise& exercise, Standard standard, const Track& track,
                      std::size_t climb, Assessment& result) {
  const Samples& samples = track.samples;
  const std::size_t end = samples.size();
  const Position fix = holdingFix(exercise).place;
  const double passageRadius = limitFor(Limit::PassageRadius, standard).value;
  const StandardsRow& altitudeLimit = limitFor(Limit::MissedApproachAltitude, standard);

  // The altitude, from where the climb first reaches it.
  const std::size_t reached = firstFrom(samples, climb, [&](const TrackSample& s) {
    // Starting one tolerance below the altitude keeps the climb itself out of the deviation, which
    // is then measured to the end of the track, the hold included.
    return s.altitude >= kInterceptAltitudeFeet - altitudeLimit.value;
  });
  const Largest altitude = largestOver(samples, reached, end, [](const TrackSample& s) {
    return std::abs(s.altitude - kInterceptAltitudeFeet);
  });
  result.criteria.push_back(atMost(CriterionId::MissedAltitude, standard, altitude.value,
                                   "never climbed to it", altitudeLimit));
  measuredAt(result, samples, altitude);

  // The heading direct to the fix, from where the turn toward it rolls out (past the turn
  // altitude, within the join window of that heading) to the fix.
  const auto headingToFix = [&](const TrackSample& s) {
    const double track = bearingTo(s.position, fix);
    // The heading is corrected for the wind at this sample; where no heading can hold the track,
    // the track itself stands in.
    return headingForTrack(track, s.airspeed, s.wind).value_or(track);
  };
  const StandardsRow& headingLimit = limitFor(Limit::MissedApproachHeading, standard);
  const double joinWindow = limitFor(Limit::JoinWindow, standard).value;
  const double turning = limitFor(Limit::TurningRate, standard).value;
  // All three conditions must hold in one sample. Without the join window, a steady climb straight
  // ahead past the turn altitude would count as having turned, though the fix is well off to one
  // side.
  const std::size_t turned = firstFrom(samples, climb, [&](const TrackSample& s) {
    return s.altitude >= missedTurnAltitude(exercise) && std::abs(s.turnRate) < turning &&
           std::abs(angleDifference(s.heading, headingToFix(s))) <= joinWindow;
  });
  const std::size_t atFix = firstFrom(samples, turned, [&](const TrackSample& s) {
    return distanceBetween(s.position, fix) <= passageRadius;
  });
  const Largest heading = largestOver(samples, turned, atFix, [&](const TrackSample& s) {
    return std::abs(angleDifference(s.heading, headingToFix(s)));
  });
  result.criteria.push_back(atMost(CriterionId::MissedHeading, standard, heading.value,
                                   "never turned to the fix", headingLimit));
  measuredAt(result, samples, heading);

  // The hold, from the turn toward its fix on.
  Track holdTrack;
  // The clamp keeps the iterator within the samples when no turn was found; the hold is then
  // assessed on an empty track.
  holdTrack.samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(std::min(turned, end)),
                           samples.end());
  const Assessment hold = assessHold(missedApproachHold(exercise), standard, holdTrack);
  result.criteria.insert(result.criteria.end(), hold.criteria.begin(), hold.criteria.end());
  result.events.insert(result.events.end(), hold.events.begin(), hold.events.end());
  result.done = hold.done;
}

}  // namespace norvane::grading
