// The non-precision approaches, phase by phase: the vectors (heading, altitude and airspeed held
// to the FAF) or the arrival (its course reversal, hold entry or arc, never below the intercept
// altitude before the FAF inbound, altitude and airspeed held to the FAF), the final (the aid's
// course from established to the MAP, the descent begun at the FAF, a step-down's minimum before
// its fix, the MDA once reached held to the MAP, no turn before it) and, where the runway is not in
// sight, the missed approach begun at the MAP.
#include <algorithm>
#include <cmath>

#include "grading/approach_arrival.h"
#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/nonprecision_type.h"
#include "grading/sample_scan.h"

namespace norvane::grading {
namespace {

struct AidCriterion {
  CriterionId id;
  Limit limit;
};

AidCriterion finalCriterion(ApproachAid aid) {
  switch (aid) {
    case ApproachAid::Localizer:
      return {CriterionId::FinalLocalizerToMap, Limit::LocalizerDeviation};
    case ApproachAid::Vor:
      return {CriterionId::FinalVorCourse, Limit::VorCourse};
    case ApproachAid::Ndb:
      break;
  }
  return {CriterionId::FinalNdbBearing, Limit::NdbBearing};
}

// Where the final approach course is joined: the vectors' start, the fix a course reversal
// comes back to, or the end of the arc.
Position finalJoin(const Exercise& exercise) {
  const Arrival& arrival = exercise.approach.arrival;
  if (arrival.kind == ArrivalKind::Vectors) return exercise.startPlace;
  const ApproachLeg leg = nonPrecisionLeg(exercise);
  if (arrival.kind == ArrivalKind::DmeArc) return moved(leg.dme, finalRadial(leg), arrival.arcNm);
  return leg.fix;
}

// The final approach course from where it is joined, and its band.
IdealPath plannedFinal(const Exercise& exercise, Standard standard) {
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const Position join = finalJoin(exercise);
  const Ils runway = exerciseRunway(exercise).value_or(Ils{});
  const ApproachAid aid = exercise.nonPrecision.aid;
  const double tolerance = limitFor(finalCriterion(aid).limit, standard).value;
  if (aid == ApproachAid::Localizer) {
    const Position antenna = localizerAntenna(runway);
    return courseLine(antenna, runway.course, distanceBetween(antenna, join), 0,
                      tolerance / kPercent * kLocalizerFullScaleDegrees);
  }
  const Position station = taskStation(exercise).place;
  return courseLine(station, plan.course, distanceBetween(station, join), plan.stationNm,
                    tolerance);
}

}  // namespace

IdealPath plannedNonPrecision(const Exercise& exercise, Standard standard) {
  IdealPath ideal = plannedFinal(exercise, standard);
  const Arrival& arrival = exercise.approach.arrival;
  if (arrival.kind != ArrivalKind::Vectors) {
    const IdealPath own = plannedArrival(exercise, arrival, nonPrecisionLeg(exercise), standard);
    ideal.path.insert(ideal.path.end(), own.path.begin(), own.path.end());
    ideal.band.insert(ideal.band.end(), own.band.begin(), own.band.end());
  }
  addPlannedHold(exercise, standard, ideal);
  return ideal;
}

Assessment assessNonPrecision(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const NonPrecisionTask& task = exercise.nonPrecision;
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const double mda = task.mdaFeet;
  const auto toGo = [&](const TrackSample& s) { return distanceToThreshold(plan, s.position); };
  const auto off = [&](const TrackSample& s) { return finalCourseDeviation(exercise, s); };
  const AidCriterion aidCriterion = finalCriterion(task.aid);
  const StandardsRow& courseLimit = limitFor(aidCriterion.limit, standard);
  const StandardsRow& aboveLimit = limitFor(Limit::AboveMda, standard);
  Assessment result;
  const std::size_t end = samples.size();
  const bool vectors = exercise.approach.arrival.kind == ArrivalKind::Vectors;
  const ArrivalAssessment arrival =
      assessArrival(exercise, exercise.approach.arrival, standard, track,
                    {nonPrecisionLeg(exercise), off, &courseLimit});
  result.events = arrival.events;

  // The vectors (or the arrival) end near the final course: a localizer's needle off its stop,
  // a mile from a VOR's or an NDB's course.
  const std::size_t alive = firstFrom(samples, arrival.approachFrom, [&](const TrackSample& s) {
    if (task.aid == ApproachAid::Localizer) return off(s) < kPercent;
    return std::abs(courseOffset(s.position, plan.threshold, plan.course).cross) <= kVectorsEndNm;
  });
  if (alive < end) addEvent(result, EventKind::FinalCourseAlive, samples[alive]);
  // An arrival passes inside the FAF on its way out (a procedure turn begins there, outbound;
  // an arc or a hold's entry may cross the final course within it): the FAF counts only
  // heading inbound.
  const auto inbound = [&](const TrackSample& s) {
    return vectors || std::abs(angleDifference(s.heading, plan.course)) < 90;
  };
  const std::size_t faf = firstFrom(samples, alive, [&](const TrackSample& s) {
    return toGo(s) <= kFafFromThresholdNm && inbound(s);
  });
  const bool atFaf = faf < end;
  if (atFaf) addEvent(result, EventKind::FinalApproachFix, samples[faf]);
  std::size_t stepFix = end;
  if (atFaf && plan.stepDownNm) {
    stepFix =
        firstFrom(samples, faf, [&](const TrackSample& s) { return toGo(s) <= *plan.stepDownNm; });
    if (stepFix < end) addEvent(result, EventKind::StepDownFix, samples[stepFix]);
  }
  // Timed at the groundspeed flown, the MAP is where that time runs out: its place.
  std::size_t map = end;
  if (atFaf)
    map = firstFrom(samples, faf,
                    [&](const TrackSample& s) { return toGo(s) <= plan.missedPointNm; });
  const bool atMap = map < end;
  if (atMap) addEvent(result, EventKind::MissedApproachPoint, samples[map]);

  // The missed approach: the climb begun after the FAF that never turned to a descent again.
  // Into the hold: the first climb that goes on to the turn, as the hold's level flight follows.
  std::optional<std::size_t> climb;
  if (atFaf && exercise.approach.missedHold) {
    climb = missedHoldClimb(exercise, samples, faf);
  } else if (atFaf && !exercise.approach.runwayInSight) {
    for (std::size_t i = end; i-- > faf;) {
      if (samples[i].verticalSpeed <= 0) break;
      climb = i;
    }
  }
  if (climb) addEvent(result, EventKind::MissedApproach, samples[*climb]);

  // Vectors until near the final course, or the arrival; the altitude and speed to the FAF.
  judgeBeforeFinal(result, exercise, standard, samples, arrival,
                   {alive, faf, CriterionId::FinalVectorHeading, CriterionId::AltitudeBeforeFaf,
                    CriterionId::AirspeedBeforeFaf});

  // The final course: established once within tolerance for the time the trainer asks, then
  // kept to the MAP.
  const double establishedAfter = limitFor(Limit::EstablishedAfter, standard).value;
  std::optional<std::size_t> established;
  {
    std::optional<double> within;
    for (std::size_t i = alive; i < end && !established; ++i) {
      if (off(samples[i]) > courseLimit.value) {
        within.reset();
      } else {
        if (!within) within = samples[i].time;
        if (samples[i].time - *within >= establishedAfter) established = i;
      }
    }
  }
  if (established) addEvent(result, EventKind::Established, samples[*established]);
  Largest course;
  if (established) {
    course = largestOver(samples, *established, map, off);
    if (!course.value) course = {0.0, *established};
    addEvent(result, EventKind::Largest, samples[course.at]);
  }
  result.criteria.push_back(
      atMost(aidCriterion.id, standard, course.value, "never established", courseLimit));
  measuredAt(result, samples, course);

  // The descent to the MDA: begun at the FAF, the first descent after the vectors.
  const std::size_t descent =
      firstFrom(samples, alive, [](const TrackSample& s) { return s.verticalSpeed < 0; });
  std::optional<double> descentOff;
  Largest descentAt;
  if (descent < end) {
    descentOff = std::abs(toGo(samples[descent]) - kFafFromThresholdNm);
    descentAt = {descentOff, descent};
  }
  result.criteria.push_back(atMost(CriterionId::DescentFromFaf, standard, descentOff, "no descent",
                                   limitFor(Limit::DescentFromFaf, standard)));
  measuredAt(result, samples, descentAt);

  const std::string noFaf = "never at the FAF";
  if (task.stepDown) {
    Largest low;
    std::optional<double> below;
    if (atFaf) {
      const double minimum = task.stepDown->altitudeFeet;
      low = largestOver(samples, faf, stepFix,
                        [minimum](const TrackSample& s) { return minimum - s.altitude; });
      below = std::max(0.0, low.value.value_or(0));
    }
    result.criteria.push_back(atMost(CriterionId::StepDownAltitude, standard, below, noFaf,
                                     limitFor(Limit::SegmentMinimum, standard)));
    if (below && *below > 0) measuredAt(result, samples, low);
  }

  // The MDA: once reached, held to the MAP or to an early missed approach's climb; never below
  // it before the missed approach begins (or the MAP, with the runway in sight). It is reached
  // at it, or where the descent of the last segment levels off well below that segment's
  // start.
  const std::size_t level = std::min(map, climb.value_or(end));
  const bool pastStepDown = task.stepDown && stepFix < end;
  const std::size_t lastSegment = pastStepDown ? stepFix : faf;
  const double segmentTop = pastStepDown ? task.stepDown->altitudeFeet : kInterceptAltitudeFeet;
  const std::size_t reach = firstFrom(samples, lastSegment, [&](const TrackSample& s) {
    return s.altitude <= mda ||
           (s.verticalSpeed >= 0 && s.altitude < segmentTop - aboveLimit.value);
  });
  std::optional<double> above;
  Largest highest;
  if (reach < level) {
    highest = largestOver(samples, reach, level,
                          [mda](const TrackSample& s) { return s.altitude - mda; });
    above = std::max(0.0, highest.value.value_or(0));
  } else if (climb && *climb < map) {
    above = 0;  // an early missed approach from above the MDA
  }
  result.criteria.push_back(
      atMost(CriterionId::AboveMda, standard, above, "never down to the MDA", aboveLimit));
  if (above && *above > 0) measuredAt(result, samples, highest);
  const std::size_t lowEnd =
      exercise.approach.runwayInSight ? std::min(end, map + 1) : (climb ? *climb + 1 : end);
  Largest lowest;
  std::optional<double> below;
  if (atFaf) {
    lowest =
        largestOver(samples, faf, lowEnd, [mda](const TrackSample& s) { return mda - s.altitude; });
    below = std::max(0.0, lowest.value.value_or(0));
  }
  result.criteria.push_back(
      atMost(CriterionId::BelowMda, standard, below, noFaf, limitFor(Limit::BelowMda, standard)));
  if (below && *below > 0) measuredAt(result, samples, lowest);

  // No turn off the final course before the MAP, not even on an early missed approach.
  Largest turn;
  if (atFaf)
    turn = largestOver(samples, faf, map, [&](const TrackSample& s) {
      return std::abs(angleDifference(s.heading, plan.course));
    });
  result.criteria.push_back(atMost(CriterionId::TurnBeforeMap, standard, turn.value, noFaf,
                                   limitFor(Limit::LeastTurn, standard)));
  measuredAt(result, samples, turn);

  result.ideal = plannedNonPrecision(exercise, standard);
  if (exercise.approach.runwayInSight) {
    result.done = atMap;
  } else {
    std::optional<double> late;
    Largest climbStart;
    if (climb && atMap) {
      late = std::max(0.0, samples[*climb].time - samples[map].time);
      climbStart = {late, *climb};
    }
    result.criteria.push_back(atMost(CriterionId::MissedStartAfterMap, standard, late,
                                     atMap ? "no missed approach" : "never at the MAP",
                                     limitFor(Limit::MissedApproachStart, standard)));
    measuredAt(result, samples, climbStart);
    if (!exercise.approach.missedHold) {
      result.done =
          atMap && climb &&
          samples.back().altitude - mda >= limitFor(Limit::MissedApproachClimb, standard).value;
    } else if (climb) {
      assessMissedHold(exercise, standard, track, *climb, result);
      result.done = result.done && atMap;
    }
  }
  std::sort(result.events.begin(), result.events.end(),
            [](const Event& a, const Event& b) { return a.time < b.time; });
  return result;
}

}  // namespace norvane::grading
