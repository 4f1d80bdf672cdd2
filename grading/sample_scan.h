// The scans over a track's samples that the approaches' graders share: the largest of a measure
// over a stretch and where it was, the first sample that passes a test, and the criteria and
// events placed at a sample.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "grading/approach_arrival.h"
#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/track_analysis.h"

namespace norvane::grading {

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

// The last criterion was measured at `largest`'s sample.
inline void measuredAt(Assessment& result, const Samples& samples, const Largest& largest) {
  if (largest.value) result.criteria.back().measuredAt = samples[largest.at].time;
}

// The altitude cleared (the intercept altitude) and the airspeed cleared, held over samples
// [0, end) before the final: the largest error of each, as the criteria `altitudeId` and
// `speedId`.
inline void judgeLevelBeforeFinal(Assessment& result, const Exercise& exercise, Standard standard,
                                  const Samples& samples, std::size_t end, CriterionId altitudeId,
                                  CriterionId speedId) {
  const Largest altitude = largestOver(samples, 0, end, [](const TrackSample& s) {
    return std::abs(s.altitude - kInterceptAltitudeFeet);
  });
  result.criteria.push_back(atMost(altitudeId, standard, altitude.value, "no vectors flown",
                                   limitFor(Limit::ApproachAltitude, standard)));
  measuredAt(result, samples, altitude);
  const Largest speed = largestOver(samples, 0, end, [&](const TrackSample& s) {
    return std::abs(s.airspeed - exercise.startAirspeed);
  });
  result.criteria.push_back(atMost(speedId, standard, speed.value, "no vectors flown",
                                   limitFor(Limit::ApproachAirspeed, standard)));
  measuredAt(result, samples, speed);
}

// Where an approach's part before the final ends, and the criteria it is judged by.
struct BeforeFinal {
  std::size_t vectorsEnd;  // the vectors' heading is held to here
  std::size_t levelEnd;    // the altitude and the airspeed to here
  CriterionId heading;
  CriterionId altitude;
  CriterionId speed;
};

// Before the final: by vectors the heading given; after an arrival its own criteria and never
// below the intercept altitude until the level part ends or the fix inbound, whichever is first;
// then the altitude and the airspeed held.
inline void judgeBeforeFinal(Assessment& result, const Exercise& exercise, Standard standard,
                             const Samples& samples, const ArrivalAssessment& arrival,
                             const BeforeFinal& part) {
  if (exercise.approach.arrival.kind == ArrivalKind::Vectors) {
    const Largest heading = largestOver(samples, 0, part.vectorsEnd, [&](const TrackSample& s) {
      return std::abs(angleDifference(s.heading, exercise.approach.vectorHeading));
    });
    result.criteria.push_back(atMost(part.heading, standard, heading.value, "no vectors flown",
                                     limitFor(Limit::VectorHeading, standard)));
    measuredAt(result, samples, heading);
  } else {
    result.criteria.insert(result.criteria.end(), arrival.criteria.begin(), arrival.criteria.end());
    result.criteria.push_back(procedureAltitudeCriterion(
        standard, samples, std::min(part.levelEnd, arrival.fixInbound.value_or(samples.size())),
        kInterceptAltitudeFeet));
  }
  judgeLevelBeforeFinal(result, exercise, standard, samples, part.levelEnd, part.altitude,
                        part.speed);
}

inline void addEvent(Assessment& result, EventKind kind, const TrackSample& sample) {
  result.events.push_back({kind, sample.time, sample.position});
}

}  // namespace norvane::grading
