// The ILS from vectors, phase by phase: the vectors (heading, altitude, airspeed), the
// intercept (the localizer once established), the final (localizer and glideslope to the DA)
// and, where the runway is not in sight, the missed approach (never below the DA, begun at it).
#include <algorithm>
#include <cmath>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/ils_type.h"

namespace norvane::grading {
namespace {

// The largest of `measure` over samples [from, to), and where it was.
struct Largest {
  std::optional<double> value;
  std::size_t at = 0;
};
template <typename Measure>
Largest largestOver(const Samples& samples, std::size_t from, std::size_t to, Measure measure) {
  Largest largest;
  for (std::size_t i = from; i < to && i < samples.size(); ++i) {
    const double value = measure(samples[i]);
    if (!largest.value || value > *largest.value) largest = {value, i};
  }
  return largest;
}

// The first sample from `from` on that passes `test`; the end of the samples when none does.
template <typename Test>
std::size_t firstFrom(const Samples& samples, std::size_t from, Test test) {
  for (std::size_t i = from; i < samples.size(); ++i)
    if (test(samples[i])) return i;
  return samples.size();
}

void addEvent(Assessment& result, EventKind kind, const TrackSample& sample) {
  result.events.push_back({kind, sample.time, sample.position});
}

}  // namespace

IdealPath plannedIls(const Exercise& exercise, Standard standard) {
  const Ils ils = runwayIls(exercise);
  const double tolerance = limitFor(Limit::LocalizerDeviation, standard).value;
  const Position antenna = localizerAntenna(ils);
  // The final approach course from the join of the vectors to the runway's far end.
  return courseLine(antenna, ils.course, distanceBetween(antenna, exercise.startPlace), 0,
                    tolerance);
}

Assessment assessIls(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Ils ils = runwayIls(exercise);
  const ApproachTask& task = exercise.approach;
  const auto localizerOff = [&](const TrackSample& s) {
    return std::abs(localizerGeometry(ils, s.position).degreesRight);
  };
  const auto glideslopeOff = [&](const TrackSample& s) {
    return glideslopeGeometry(ils, s.position, s.altitude).elevationDegrees - ils.glidePathDegrees;
  };
  Assessment result;
  const std::size_t end = samples.size();

  // The vectors end where the localizer needle comes off its stop.
  const std::size_t alive = firstFrom(samples, 0, [&](const TrackSample& s) {
    return localizerOff(s) < kLocalizerFullScaleDegrees;
  });
  const bool localizerAlive = alive < end;
  if (localizerAlive) addEvent(result, EventKind::LocalizerAlive, samples[alive]);
  // The final begins on the glideslope, reached from below after the localizer is alive.
  const std::size_t capture = firstFrom(samples, alive, [&](const TrackSample& s) {
    const GlideslopeGeometry g = glideslopeGeometry(ils, s.position, s.altitude);
    return g.shortOfAntenna && g.elevationDegrees >= ils.glidePathDegrees;
  });
  const bool onGlideslope = capture < end;
  if (onGlideslope) addEvent(result, EventKind::GlideslopeCapture, samples[capture]);
  const std::size_t decision = firstFrom(
      samples, capture, [](const TrackSample& s) { return s.altitude <= kDecisionAltitudeFeet; });
  const bool atDecision = decision < end;
  if (atDecision) addEvent(result, EventKind::DecisionAltitude, samples[decision]);

  // Vectors: the heading given until the localizer is alive; the altitude and the speed until
  // the glideslope.
  const std::size_t vectorsEnd = alive;
  const std::size_t levelEnd = capture;
  const Largest heading = largestOver(samples, 0, vectorsEnd, [&](const TrackSample& s) {
    return std::abs(angleDifference(s.heading, task.vectorHeading));
  });
  result.criteria.push_back(atMost(CriterionId::VectorHeading, standard, heading.value,
                                   "no vectors flown", limitFor(Limit::VectorHeading, standard)));
  const Largest altitude = largestOver(samples, 0, levelEnd, [](const TrackSample& s) {
    return std::abs(s.altitude - kInterceptAltitudeFeet);
  });
  result.criteria.push_back(atMost(CriterionId::ApproachAltitude, standard, altitude.value,
                                   "no vectors flown",
                                   limitFor(Limit::ApproachAltitude, standard)));
  const Largest speed = largestOver(samples, 0, levelEnd, [&](const TrackSample& s) {
    return std::abs(s.airspeed - exercise.startAirspeed);
  });
  result.criteria.push_back(atMost(CriterionId::ApproachAirspeed, standard, speed.value,
                                   "no vectors flown",
                                   limitFor(Limit::ApproachAirspeed, standard)));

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
  if (established && *established <= levelEnd) {
    const Largest off = largestOver(samples, *established, levelEnd, localizerOff);
    interceptLargest = off.value.value_or(0);
    if (off.value) addEvent(result, EventKind::Largest, samples[off.at]);
  }
  result.criteria.push_back(
      atMost(CriterionId::InterceptLocalizer, standard, interceptLargest,
             localizerAlive ? "never established" : "the localizer never alive", localizerLimit));

  // The missed approach: the climb that began after the glideslope and never turned to a
  // descent again.
  std::optional<std::size_t> climb;
  if (onGlideslope && !task.runwayInSight) {
    for (std::size_t i = end; i-- > capture;) {
      if (samples[i].verticalSpeed <= 0) break;
      climb = i;
    }
  }

  // Final: both needles from the glideslope to the DA, or to the missed approach begun above it.
  const std::size_t finalEnd = std::min(atDecision ? decision + 1 : end, climb.value_or(end));
  const std::string noFinal = "never on the glideslope";
  std::optional<double> finalLocalizer;
  std::optional<double> finalGlideslope;
  if (onGlideslope) {
    const Largest lateral = largestOver(samples, capture, finalEnd, localizerOff);
    const Largest vertical = largestOver(samples, capture, finalEnd, [&](const TrackSample& s) {
      return std::abs(glideslopeOff(s));
    });
    finalLocalizer = lateral.value;
    finalGlideslope = vertical.value;
    if (vertical.value) addEvent(result, EventKind::Largest, samples[vertical.at]);
  }
  result.criteria.push_back(
      atMost(CriterionId::FinalLocalizer, standard, finalLocalizer, noFinal, localizerLimit));
  result.criteria.push_back(atMost(CriterionId::FinalGlideslope, standard, finalGlideslope, noFinal,
                                   limitFor(Limit::GlideslopeDeviation, standard)));

  if (task.runwayInSight) {
    result.done = atDecision;
  } else {
    if (climb) addEvent(result, EventKind::MissedApproach, samples[*climb]);
    const std::string noMissed = "no missed approach";
    std::optional<double> below;
    std::optional<double> startAfter;
    std::optional<double> startAbove;
    if (climb) {
      const Largest lowest = largestOver(samples, capture, *climb + 1, [](const TrackSample& s) {
        return kDecisionAltitudeFeet - s.altitude;
      });
      below = std::max(0.0, lowest.value.value_or(0));
      startAfter = atDecision ? std::max(0.0, samples[*climb].time - samples[decision].time) : 0;
      startAbove = std::max(0.0, samples[*climb].altitude - kDecisionAltitudeFeet);
      result.done = samples.back().altitude - kDecisionAltitudeFeet >=
                    limitFor(Limit::MissedApproachClimb, standard).value;
    }
    result.criteria.push_back(atMost(CriterionId::BelowDecisionAltitude, standard, below, noMissed,
                                     limitFor(Limit::BelowDecisionAltitude, standard)));
    result.criteria.push_back(atMost(CriterionId::MissedApproachStart, standard, startAfter,
                                     noMissed, limitFor(Limit::MissedApproachStart, standard)));
    result.criteria.push_back(atMost(CriterionId::EarlyGoAround, standard, startAbove, noMissed,
                                     limitFor(Limit::EarlyGoAround, standard)));
  }
  std::sort(result.events.begin(), result.events.end(),
            [](const Event& a, const Event& b) { return a.time < b.time; });
  result.ideal = plannedIls(exercise, standard);
  return result;
}

}  // namespace norvane::grading
