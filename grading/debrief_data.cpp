/*
 * Derives what a debrief shows from a graded flight: strip charts, the timed legs of a hold, the
 * vertical profile of an approach and the coaching text. Each public function works from its
 * arguments alone. approachProfile starts from ilsProfile or nonPrecisionProfile, then adds the
 * flown path and marks for the failed criteria. The leg and mark searches expect events and
 * samples in time order.
 */
#include "grading/debrief_data.h"

#include <algorithm>

#include "grading/chart_maker.h"
#include "grading/exercise_type.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"

namespace norvane::grading {
namespace {

std::optional<double> firstEventTime(const Grade& grade, EventKind kind) {
  for (const Event& event : grade.events)
    if (event.kind == kind) return event.time;
  return std::nullopt;
}

}  // namespace

std::vector<StripChart> stripCharts(const Exercise& exercise, Standard standard, const Track& track,
                                    const Grade& grade) {
  // An empty track yields no charts, before a ChartMaker is built on it.
  if (track.samples.empty()) return {};
  return exerciseTypeSpec(exercise.type).charts(ChartMaker(exercise, standard, track, grade));
}

std::vector<HoldLeg> holdLegs(const Grade& grade, double endTime) {
  const auto legName = [](EventKind kind) -> const char* {
    switch (kind) {
      case EventKind::EntryBegan:
        return "entry";
      case EventKind::EntryJoined:
        return "first circuit";
      case EventKind::EntryFlown:
        return "turn outbound";
      case EventKind::OutboundTiming:
        return "outbound leg";
      case EventKind::InboundTurn:
        return "turn and inbound leg";
      case EventKind::StationPassage:
        return "after the circuit";
      default:
        return nullptr;
    }
  };
  std::vector<HoldLeg> legs;
  const std::optional<double> entry = firstEventTime(grade, EventKind::EntryBegan);
  if (!entry) return legs;
  for (const Event& event : grade.events) {
    const char* name = legName(event.kind);
    // Skips events that begin no leg, and those before the entry, such as an earlier station
    // passage.
    if (name == nullptr || event.time < *entry) continue;
    // A leg is first given the time up to endTime, then cut short when the next one begins. With
    // events at 100 and 160 and an end at 400, the first goes from 300 to 60 seconds and the last
    // keeps 240.
    if (!legs.empty()) legs.back().seconds = event.time - legs.back().begins;
    legs.push_back({name, event.time, endTime - event.time});
  }
  return legs;
}

std::optional<ApproachProfile> approachProfile(const Exercise& exercise, Standard standard,
                                               const Track& track, const Grade& grade) {
  const std::optional<Ils> ils = exerciseRunway(exercise);
  if (!ils) return std::nullopt;
  ApproachProfile profile = exercise.type == ExerciseType::NonPrecisionApproach
                                ? nonPrecisionProfile(exercise)
                                : ilsProfile(*ils, standard);
  const auto pointOf = [&](const TrackSample& sample) {
    // The sign is turned, so an along of -5 plots at a distance of 5.
    return ProfilePoint{-courseOffset(sample.position, ils->threshold, ils->course).along,
                        sample.altitude};
  };
  for (const TrackSample& sample : track.samples) {
    profile.flown.push_back(pointOf(sample));
    profile.farthestNm = std::max(profile.farthestNm, profile.flown.back().distanceNm);
  }
  for (const Criterion& criterion : grade.criteria) {
    if (criterion.passed || !criterion.measuredAt) continue;
    for (const TrackSample& sample : track.samples) {
      // Marks the first sample at or after the measured time: with samples at 10 and 12, a
      // measurement at 11 lands on 12. If the track ends earlier, no mark is added.
      if (sample.time < *criterion.measuredAt) continue;
      profile.failed.push_back({pointOf(sample), criterion.id});
      break;
    }
  }
  return profile;
}

ApproachProfile ilsProfile(const Ils& ils, Standard standard) {
  ApproachProfile profile;
  profile.glidePathDegrees = ils.glidePathDegrees;
  profile.antennaNm = kGlideslopeSetbackFeet / kFeetPerNm;
  // The limit is a percentage of full-scale deflection, so a 50% limit gives half the full-scale
  // angle.
  profile.bandDegrees =
      limitFor(Limit::GlideslopeDeviation, standard).value / kPercent * kGlideslopeFullScaleDegrees;
  profile.decisionAltitude = kDecisionAltitudeFeet;
  return profile;
}

ApproachProfile nonPrecisionProfile(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  ApproachProfile profile;
  profile.glideslope = false;
  // The step-down needs both an altitude from the task and a distance from the plan; otherwise the
  // MDA applies from the FAF.
  if (task.stepDown && plan.stepDownNm) {
    profile.minimums.push_back(
        {kFafFromThresholdNm, static_cast<double>(task.stepDown->altitudeFeet)});
    profile.minimums.push_back({*plan.stepDownNm, static_cast<double>(task.mdaFeet)});
  } else {
    profile.minimums.push_back({kFafFromThresholdNm, static_cast<double>(task.mdaFeet)});
  }
  profile.missedPointNm = plan.missedPointNm;
  return profile;
}

std::vector<std::string> coachingLines(const Grade& grade, const Book& book) {
  std::vector<std::string> lines;
  for (const Criterion& criterion : grade.criteria) {
    // Added whenever there is a value, even if the criterion passed, so it must stand before the
    // check that skips passed ones.
    if (criterion.id == CriterionId::TrueMinutes && criterion.value)
      lines.insert(lines.end(),
                   {"The true time differs from the rule's: the 60-to-1 rule is about 4% long",
                    "in still air, and the wind changes your groundspeed to the station."});
    if (criterion.passed) continue;
    if (const auto words = book.coaching.find(criterion.id); words != book.coaching.end()) {
      lines.push_back(words->second);
    } else {
      // Without words in the book the line is built from the criterion, as in "Overshoot: 7.5,
      // wanted at most 5".
      lines.push_back(criterion.name + ": " + criterion.valueText + ", wanted " +
                      criterion.limitText);
    }
  }
  return lines;
}

}  // namespace norvane::grading
