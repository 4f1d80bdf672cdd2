// The ILS from vectors, phase by phase: the vectors (heading, altitude, airspeed), the
// intercept (the localizer once established), the final (localizer and glideslope to the DA)
// and, where the runway is not in sight, the missed approach (never below the DA, begun at it).
#include <algorithm>
#include <cmath>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/sample_scan.h"
#include "grading/task_watch.h"

namespace norvane::grading {
namespace {

// The localizer needle off its stop: the vectors are over.
bool localizerAliveAt(const Ils& ils, const TrackSample& sample) {
  return localizerShare(ils, sample) < kPercent;
}

// The final begins on the glideslope, reached from below, or where a descent began below it.
bool glideslopeCaptureAt(const Ils& ils, const TrackSample& sample) {
  const GlideslopeGeometry g = glideslopeGeometry(ils, sample.position, sample.altitude);
  return g.shortOfAntenna &&
         (g.elevationDegrees >= ils.glidePathDegrees || sample.verticalSpeed < 0);
}

bool atDecisionAltitude(const TrackSample& sample) {
  return sample.altitude <= kDecisionAltitudeFeet;
}

// A missed approach climbed far enough above the DA to end the task.
bool climbedAway(const TrackSample& last, Standard standard) {
  return last.altitude - kDecisionAltitudeFeet >=
         limitFor(Limit::MissedApproachClimb, standard).value;
}

// The approach's task followed sample by sample: the localizer alive, the glideslope, the DA;
// the missed approach is the climb the last sample is still in, begun on the glideslope.
class IlsWatch final : public SampleTaskWatch {
 public:
  IlsWatch(const Exercise& exercise, Standard standard)
      : ils_(runwayIls(exercise)),
        runwayInSight_(exercise.approach.runwayInSight),
        standard_(standard) {}

 private:
  void look(const Samples& samples, std::size_t index) override {
    const TrackSample& sample = samples[index];
    if (!alive_) {
      if (!localizerAliveAt(ils_, sample)) return;
      alive_ = true;
    }
    if (!captured_) {
      if (!glideslopeCaptureAt(ils_, sample)) return;
      captured_ = true;
    }
    if (atDecisionAltitude(sample)) atDecision_ = true;
  }
  bool doneSoFar(const Track& track) const override {
    if (runwayInSight_) return atDecision_;
    const TrackSample& last = track.samples.back();
    return captured_ && last.verticalSpeed > 0 && climbedAway(last, standard_);
  }

  Ils ils_;
  bool runwayInSight_;
  Standard standard_;
  bool alive_ = false;
  bool captured_ = false;
  bool atDecision_ = false;
};

}  // namespace

std::unique_ptr<TaskWatch> watchIls(const Exercise& exercise, Standard standard) {
  // An arrival other than vectors hands the approach over where its own grading says, and a
  // missed approach into the hold ends with the hold's circuit: both are followed whole.
  if (exercise.approach.arrival.kind != ArrivalKind::Vectors || exercise.approach.missedHold)
    return watchWholeTrack(exercise, standard);
  return std::make_unique<IlsWatch>(exercise, standard);
}

double localizerShare(const Ils& ils, const TrackSample& sample) {
  return std::abs(localizerGeometry(ils, sample.position).degreesRight) /
         kLocalizerFullScaleDegrees * kPercent;
}

double glideslopeShare(const Ils& ils, const TrackSample& sample) {
  return (glideslopeGeometry(ils, sample.position, sample.altitude).elevationDegrees -
          ils.glidePathDegrees) /
         kGlideslopeFullScaleDegrees * kPercent;
}

IdealPath plannedIls(const Exercise& exercise, Standard standard) {
  const Ils ils = runwayIls(exercise);
  const double tolerance =
      limitFor(Limit::LocalizerDeviation, standard).value / kPercent * kLocalizerFullScaleDegrees;
  const Position antenna = localizerAntenna(ils);
  const Arrival& arrival = exercise.approach.arrival;
  IdealPath ideal;
  if (arrival.kind == ArrivalKind::Vectors) {
    // The final approach course from the join of the vectors to the runway's far end.
    ideal = courseLine(antenna, ils.course, distanceBetween(antenna, exercise.startPlace), 0,
                       tolerance);
  } else {
    // From the fix (or the arc) to the runway's far end, and the arrival's own path.
    const ApproachLeg leg = ilsLeg(exercise);
    const double reach =
        arrival.kind == ArrivalKind::DmeArc
            ? distanceBetween(antenna, moved(leg.dme, finalRadial(leg), arrival.arcNm))
            : distanceBetween(antenna, leg.fix);
    ideal = courseLine(antenna, ils.course, reach, 0, tolerance);
    const IdealPath own = plannedArrival(exercise, arrival, leg, standard);
    ideal.path.insert(ideal.path.end(), own.path.begin(), own.path.end());
    ideal.band.insert(ideal.band.end(), own.band.begin(), own.band.end());
  }
  addPlannedHold(exercise, standard, ideal);
  return ideal;
}

Assessment assessIls(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Ils ils = runwayIls(exercise);
  const ApproachTask& task = exercise.approach;
  // Both needles are judged in percent of their full scale, as the standards give them.
  const auto localizerOff = [&](const TrackSample& s) { return localizerShare(ils, s); };
  const auto glideslopeOff = [&](const TrackSample& s) { return glideslopeShare(ils, s); };
  Assessment result;
  const std::size_t end = samples.size();
  const ArrivalAssessment arrival = assessArrival(
      exercise, task.arrival, standard, track,
      {ilsLeg(exercise), localizerOff, &limitFor(Limit::LocalizerDeviation, standard)});
  result.events = arrival.events;

  // The vectors (or the arrival) end where the localizer needle comes off its stop.
  const std::size_t alive = firstFrom(samples, arrival.approachFrom, [&](const TrackSample& s) {
    return localizerAliveAt(ils, s);
  });
  const bool localizerAlive = alive < end;
  if (localizerAlive) addEvent(result, EventKind::LocalizerAlive, samples[alive]);
  // The final begins on the glideslope, reached from below after the localizer is alive, or
  // where the descent began if it began below the path: that descent is judged on the
  // glideslope too.
  const std::size_t capture =
      firstFrom(samples, alive, [&](const TrackSample& s) { return glideslopeCaptureAt(ils, s); });
  const bool onGlideslope = capture < end;
  if (onGlideslope) addEvent(result, EventKind::GlideslopeCapture, samples[capture]);
  const std::size_t decision = firstFrom(samples, capture, atDecisionAltitude);
  const bool atDecision = decision < end;
  if (atDecision) addEvent(result, EventKind::DecisionAltitude, samples[decision]);

  // Vectors: the heading given until the localizer is alive; the altitude and the speed until
  // the glideslope.
  judgeBeforeFinal(result, exercise, standard, samples, arrival,
                   {alive, capture, CriterionId::VectorHeading, CriterionId::ApproachAltitude,
                    CriterionId::ApproachAirspeed});

  // Intercept: established once within tolerance for the time the trainer asks, then kept.
  const StandardsRow& localizerLimit = limitFor(Limit::LocalizerDeviation, standard);
  const double establishedAfter = limitFor(Limit::EstablishedAfter, standard).value;
  std::optional<std::size_t> established;
  {
    std::optional<double> within;
    for (std::size_t i = alive; i < end && !established; ++i) {
      if (localizerOff(samples[i]) > localizerLimit.value) {
        within.reset();
      } else {
        if (!within) within = samples[i].time;
        if (samples[i].time - *within >= establishedAfter) established = i;
      }
    }
  }
  if (established) addEvent(result, EventKind::Established, samples[*established]);
  std::optional<double> interceptLargest;
  Largest interceptOff;
  if (established && *established <= capture) {
    interceptOff = largestOver(samples, *established, capture, localizerOff);
    interceptLargest = interceptOff.value.value_or(0);
    if (interceptOff.value) addEvent(result, EventKind::Largest, samples[interceptOff.at]);
  }
  result.criteria.push_back(
      atMost(CriterionId::InterceptLocalizer, standard, interceptLargest,
             localizerAlive ? "never established" : "the localizer never alive", localizerLimit));
  measuredAt(result, samples, interceptOff);

  // The missed approach: the climb that began after the glideslope and never turned to a
  // descent again.
  // Into the hold: the first climb that goes on to the turn, as the hold's level flight follows.
  std::optional<std::size_t> climb;
  if (onGlideslope && task.missedHold) {
    climb = missedHoldClimb(exercise, samples, capture);
  } else if (onGlideslope && !task.runwayInSight) {
    for (std::size_t i = end; i-- > capture;) {
      if (samples[i].verticalSpeed <= 0) break;
      climb = i;
    }
  }

  // Final: both needles from the glideslope to the DA, or to the missed approach begun above it.
  const std::size_t finalEnd = std::min(atDecision ? decision + 1 : end, climb.value_or(end));
  const std::string noFinal = "never on the glideslope";
  Largest lateral;
  Largest vertical;
  if (onGlideslope) {
    lateral = largestOver(samples, capture, finalEnd, localizerOff);
    vertical = largestOver(samples, capture, finalEnd,
                           [&](const TrackSample& s) { return std::abs(glideslopeOff(s)); });
    if (vertical.value) addEvent(result, EventKind::Largest, samples[vertical.at]);
  }
  result.criteria.push_back(
      atMost(CriterionId::FinalLocalizer, standard, lateral.value, noFinal, localizerLimit));
  measuredAt(result, samples, lateral);
  result.criteria.push_back(atMost(CriterionId::FinalGlideslope, standard, vertical.value, noFinal,
                                   limitFor(Limit::GlideslopeDeviation, standard)));
  measuredAt(result, samples, vertical);

  if (task.runwayInSight) {
    result.done = atDecision;
  } else {
    if (climb) addEvent(result, EventKind::MissedApproach, samples[*climb]);
    const std::string noMissed = "no missed approach";
    std::optional<double> below;
    std::optional<double> startAfter;
    std::optional<double> startAbove;
    Largest lowest;
    Largest climbStart;
    if (climb) {
      lowest = largestOver(samples, capture, *climb + 1,
                           [](const TrackSample& s) { return kDecisionAltitudeFeet - s.altitude; });
      climbStart = {0.0, *climb};
      below = std::max(0.0, lowest.value.value_or(0));
      startAfter = atDecision ? std::max(0.0, samples[*climb].time - samples[decision].time) : 0;
      startAbove = std::max(0.0, samples[*climb].altitude - kDecisionAltitudeFeet);
      result.done = climbedAway(samples.back(), standard);
    }
    result.criteria.push_back(atMost(CriterionId::BelowDecisionAltitude, standard, below, noMissed,
                                     limitFor(Limit::BelowDecisionAltitude, standard)));
    measuredAt(result, samples, lowest);
    result.criteria.push_back(atMost(CriterionId::MissedApproachStart, standard, startAfter,
                                     noMissed, limitFor(Limit::MissedApproachStart, standard)));
    measuredAt(result, samples, climbStart);
    result.criteria.push_back(atMost(CriterionId::EarlyGoAround, standard, startAbove, noMissed,
                                     limitFor(Limit::EarlyGoAround, standard)));
    measuredAt(result, samples, climbStart);
    // Into the hold, the task is done once round it.
    if (climb && task.missedHold) assessMissedHold(exercise, standard, track, *climb, result);
  }
  std::sort(result.events.begin(), result.events.end(),
            [](const Event& a, const Event& b) { return a.time < b.time; });
  result.ideal = plannedIls(exercise, standard);
  return result;
}

}  // namespace norvane::grading
