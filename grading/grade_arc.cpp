// A DME arc: the lead onto it, keeping its distance, the lead radial onto the final course and
// tracking that course inbound.
#include <cmath>
#include <functional>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/task_watch.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// Points along an arc round the station, no more than 2 degrees apart. From radial 90 to 135 the
// span is 45, which gives 23 steps and 24 points. The way round follows the sign of
// angleDifference, not the task's clockwise().
Polyline arcLine(Position station, double from, double to, double distance) {
  constexpr double kStepDegrees = 2;
  const double span = angleDifference(to, from);
  // At least one step, since equal radials give a span of zero and the loop below divides by
  // `steps`.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(span) / kStepDegrees)));
  Polyline line;
  for (int step = 0; step <= steps; ++step)
    line.push_back(moved(station, from + span * step / steps, distance));
  return line;
}

// Where the turn that ends at sample `end` began: walking back while the aircraft turned the
// way `sign` says.
std::size_t turnStart(const Samples& samples, std::size_t end, double sign, double turningRate) {
  std::size_t start = end;
  // Sample `end` itself is not tested, so the result is `end` when the sample before it wasn't
  // turning that way. With turn rates 0, 3, 3, 0, sign 1, a turning rate of 1 and `end` 3, the
  // turn began at sample 1.
  while (start > 0 && samples[start - 1].turnRate * sign >= turningRate)
    --start;
  return start;
}

// What each sample of an arc is judged against, shared by its assessment and by the watch that
// follows its flight.
struct ArcJudging {
  ArcJudging(const Exercise& exercise, Standard standard)
      : station(taskStation(exercise).place),
        sign(exercise.arc.clockwise() ? 1.0 : -1.0),
        inbound(normalizeDegrees(exercise.arc.finalRadial + 180.0)),
        window(limitFor(Limit::JoinWindow, standard).value),
        turningRate(limitFor(Limit::TurningRate, standard).value),
        cone(limitFor(Limit::StationCone, standard).value),
        nearStation(limitFor(Limit::NearStation, standard).value),
        finishAfter(limitFor(Limit::FinalCourseToFinish, standard).value),
        limits(trackingLimits(courseTolerance(StationKind::VorDme, standard).value, standard,
                              station)) {}

  double radialOf(const TrackSample& sample) const { return bearingTo(station, sample.position); }
  // Heading along the arc: on it.
  bool alongArc(const TrackSample& sample) const {
    // Clockwise the heading along the arc is the radial plus 90, otherwise the radial minus 90: on
    // radial 360 that is 090 or 270. Only the heading is tested, not the distance from the
    // station.
    return std::abs(angleDifference(sample.heading, radialOf(sample) + sign * 90.0)) <= window;
  }
  // Heading down the final course: off the arc.
  bool onFinal(const TrackSample& sample) const {
    return std::abs(angleDifference(sample.heading, inbound)) <= window;
  }
  std::optional<double> finalDeviation(const TrackSample& sample) const {
    // Bearings swing quickly close to the station, so samples inside the cone yield no deviation
    // instead of a large one.
    if (distanceBetween(sample.position, station) < cone) return std::nullopt;
    return judgedCourseDeviation(sample.position, station, inbound, nearStation);
  }

  // `limits` is built from `station`, and members are initialised in the order declared, so
  // `station` must stay ahead of it.
  Position station;
  double sign;
  double inbound;
  double window;
  double turningRate;
  double cone;
  double nearStation;
  double finishAfter;
  TrackingLimits limits;
};

// The first sample from `from` on that `holds`.
std::optional<std::size_t> firstWhere(const Samples& samples, std::size_t from,
                                      const std::function<bool(const TrackSample&)>& holds) {
  for (std::size_t i = from; i < samples.size(); ++i)
    if (holds(samples[i])) return i;
  return std::nullopt;
}

// The arc's task followed sample by sample: joining the arc, the turn onto the final course and
// the run that establishes on it.
class ArcWatch final : public SampleTaskWatch {
 public:
  ArcWatch(const Exercise& exercise, Standard standard)
      : judging_(exercise, standard), run_(judging_.limits) {}

 private:
  // Goes through the stages in order, and neither index is cleared once set. The sample that joins
  // the arc falls through to the final course test, just as assessArc starts that search at the
  // joining sample itself.
  void look(const Samples& samples, std::size_t index) override {
    const TrackSample& sample = samples[index];
    if (!joined_) {
      if (!judging_.alongArc(sample)) return;
      joined_ = index;
    }
    if (!finalTurn_) {
      if (!judging_.onFinal(sample)) return;
      // The final course is judged from where the turn onto it began, samples already passed.
      finalTurn_ = turnStart(samples, index, judging_.sign, judging_.turningRate);
      // Hands over the samples from the start of the turn up to the one before this; the call
      // below takes this one. If the turn is recognised at 50 and began at 42, the run gets 42 to
      // 49 here and then 50, each once and in order.
      for (std::size_t i = *finalTurn_; i < index; ++i)
        run_.take(samples[i], i, judging_.finalDeviation(samples[i]));
    }
    run_.take(sample, index, judging_.finalDeviation(sample));
  }
  bool doneSoFar(const Track& track) const override {
    // The same rule as at the end of assessArc; the two must agree, or the task would count as
    // done in one and not in the other.
    const std::optional<std::size_t> established = run_.established();
    return established &&
           track.samples.back().time - track.samples[*established].time >= judging_.finishAfter;
  }

  // Must stay declared before `run_`, whose constructor reads its limits.
  ArcJudging judging_;
  EstablishingRun run_;
  std::optional<std::size_t> joined_;
  std::optional<std::size_t> finalTurn_;
};

// The row of a lead measured along the arc, as degrees of radial at `distance`.
StandardsRow asRadials(StandardsRow row, double distance) {
  // One mile at 60 nm spans about one degree, so 0.5 nm on a 10 nm arc becomes 3 degrees. The row
  // is a copy, which leaves the caller's row in miles.
  row.value = row.value * 60.0 / distance;
  row.unit = "deg";
  return row;
}

}  // namespace

std::unique_ptr<TaskWatch> watchArc(const Exercise& exercise, Standard standard) {
  return std::make_unique<ArcWatch>(exercise, standard);
}

IdealPath plannedArc(const Exercise& exercise, Standard standard) {
  const ArcTask& task = exercise.arc;
  const Position station = taskStation(exercise).place;
  const double distance = task.distanceNm;
  const double band = limitFor(Limit::DmeArcBand, standard).value;
  // The final course runs from the arc in to the station and no further.
  IdealPath ideal = courseLine(station, task.finalRadial + 180.0, distance, 0,
                               courseTolerance(StationKind::VorDme, standard).value);
  ideal.path.push_back({station, moved(station, task.startRadial, distance)});
  ideal.path.push_back(arcLine(station, task.startRadial, task.finalRadial, distance));
  // The band's edges are arcs round the same station: a 10 nm arc with a band of 1 nm has them at
  // 9 and 11 nm.
  ideal.band.push_back(arcLine(station, task.startRadial, task.finalRadial, distance - band));
  ideal.band.push_back(arcLine(station, task.startRadial, task.finalRadial, distance + band));
  return ideal;
}

// Works in stages, each searching from where the last one ended: joining the arc, the turn onto
// the final course, then tracking it. A stage not reached leaves its value empty, but its
// criterion is still added with the text saying why. Events are added stage by stage, not in time
// order; gradeAttempt sorts them.
Assessment assessArc(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const ArcTask& task = exercise.arc;
  const ArcJudging judging(exercise, standard);
  const Position station = judging.station;
  const double distance = task.distanceNm;
  const double sign = judging.sign;
  const double inbound = judging.inbound;
  const double turningRate = judging.turningRate;
  const auto radialOf = [&](const TrackSample& sample) { return judging.radialOf(sample); };
  Assessment result;

  // On the arc once heading along it; the turn onto it began where the turning began.
  const std::optional<std::size_t> joined =
      firstWhere(samples, 0, [&](const TrackSample& sample) { return judging.alongArc(sample); });
  std::optional<double> lead;
  // Stands only if the arc is never joined; otherwise the groundspeed where the turn began
  // replaces the airspeed, as wind changes the turn's radius over the ground.
  double idealLead = standardRateRadius(exercise.startAirspeed);
  if (joined) {
    const TrackSample& begin = samples[turnStart(samples, *joined, sign, turningRate)];
    // Positive when the turn began inside the arc: starting at 9.4 nm for a 10 nm arc is a lead of
    // 0.6.
    lead = distance - distanceBetween(begin.position, station);
    idealLead = standardRateRadius(groundspeedOf(begin));
    result.events.push_back({EventKind::ArcTurn, begin.time, begin.position});
  }
  result.criteria.push_back(near(CriterionId::ArcLead, standard, lead, "never joined the arc",
                                 idealLead, limitFor(Limit::ArcLead, standard)));

  // Off the arc where the turn onto the final course began.
  std::optional<std::size_t> finalTurn;
  std::optional<double> leadRadial;
  double idealLeadRadial = standardRateRadius(exercise.startAirspeed) * 60.0 / distance;
  if (joined) {
    const std::optional<std::size_t> onFinal = firstWhere(
        samples, *joined, [&](const TrackSample& sample) { return judging.onFinal(sample); });
    if (onFinal) {
      finalTurn = turnStart(samples, *onFinal, sign, turningRate);
      const TrackSample& begin = samples[*finalTurn];
      // Degrees still to go to the final radial when the turn began, positive either way round.
      // For final radial 90, starting at 84 clockwise or at 96 the other way both give 6; starting
      // past the radial gives a negative lead.
      leadRadial = sign * angleDifference(task.finalRadial, radialOf(begin));
      // Uses the same conversion from miles to degrees as asRadials, so the ideal and its
      // tolerance are in the same unit. A radius of 0.6 nm on a 10 nm arc is 3.6 degrees.
      idealLeadRadial = standardRateRadius(groundspeedOf(begin)) * 60.0 / distance;
      result.events.push_back({EventKind::FinalTurn, begin.time, begin.position});
    }
  }
  std::optional<double> largestOff;
  if (joined) {
    largestOff = 0.0;
    std::size_t largestAt = *joined;
    // Stops before the final turn, where leaving the arc's distance is intended; without such a
    // turn it runs to the end of the track.
    for (std::size_t i = *joined; i < finalTurn.value_or(samples.size()); ++i) {
      const double off = std::abs(distanceBetween(samples[i].position, station) - distance);
      if (off > *largestOff) {
        largestOff = off;
        largestAt = i;
      }
    }
    // Has to be added before the final course's Largest further down: dmeArc in the arrival
    // grading takes the first Largest as the arc's.
    result.events.push_back(
        {EventKind::Largest, samples[largestAt].time, samples[largestAt].position});
  }
  result.criteria.push_back(atMost(CriterionId::ArcDistance, standard, largestOff,
                                   "never joined the arc", limitFor(Limit::DmeArcBand, standard)));
  result.criteria.push_back(near(CriterionId::FinalLeadRadial, standard, leadRadial,
                                 "never turned inbound", idealLeadRadial,
                                 asRadials(limitFor(Limit::ArcLead, standard), distance)));

  const StandardsRow& tolerance = courseTolerance(StationKind::VorDme, standard);
  Tracking tracking;
  if (finalTurn) {
    // Tracking starts where the turn began, not where the heading first fitted, matching the
    // samples ArcWatch feeds to its run.
    tracking = analyseTracking(
        samples, *finalTurn, samples.size(),
        [&](const TrackSample& sample) { return judging.finalDeviation(sample); }, judging.limits,
        inbound);
  }
  const std::string never = finalTurn ? "never established" : "never turned inbound";
  result.criteria.push_back(atMost(CriterionId::FinalDeviation, standard,
                                   tracking.largestAfterEstablished, never, tolerance));
  result.criteria.push_back(atLeast(CriterionId::FinalTimeWithin, standard,
                                    tracking.percentWithinAfterEstablished, never,
                                    limitFor(Limit::TimeInTolerance, standard)));
  if (tracking.largestAt) {
    const TrackSample& at = samples[*tracking.largestAt];
    result.events.push_back({EventKind::Largest, at.time, at.position});
  }
  if (tracking.established) {
    const TrackSample& established = samples[*tracking.established];
    result.events.push_back({EventKind::Established, established.time, established.position});
    result.done = samples.back().time - established.time >= judging.finishAfter;
  }
  result.ideal = plannedArc(exercise, standard);
  return result;
}

}  // namespace norvane::grading
