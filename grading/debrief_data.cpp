#include "grading/debrief_data.h"

#include <algorithm>
#include <functional>

#include "grading/assessment.h"
#include "grading/criteria.h"

namespace norvane::grading {
namespace {

using DeviationOf = std::function<std::optional<double>(const TrackSample&)>;

std::optional<double> eventTime(const Grade& grade, EventKind kind, double from = -1) {
  for (const Event& event : grade.events)
    if (event.kind == kind && event.time >= from) return event.time;
  return std::nullopt;
}

StripChart chartOf(std::string title, std::string unit, double tolerance, const Track& track,
                   double from, double to, const DeviationOf& deviation, const Grade& grade) {
  StripChart chart{std::move(title), std::move(unit), tolerance, std::nullopt, {}, {}};
  for (const TrackSample& sample : track.samples)
    if (sample.time >= from && sample.time <= to)
      chart.points.push_back({sample.time, deviation(sample)});
  for (const Event& event : grade.events)
    if ((event.kind == EventKind::Largest || event.kind == EventKind::OvershootPeak) &&
        event.time >= from && event.time <= to)
      chart.marks.push_back({event.time, event.kind});
  return chart;
}

std::string degrees3(double degrees) {
  const int whole = displayDegrees(degrees);
  return std::string(whole < 100 ? "0" : "") + (whole < 10 ? "0" : "") + std::to_string(whole);
}

}  // namespace

std::vector<StripChart> stripCharts(const Exercise& exercise, Standard standard, const Track& track,
                                    const Grade& grade) {
  if (track.samples.empty()) return {};
  const Position station = taskStation(exercise).place;
  const double cone = limitFor(Limit::StationCone, standard).value;
  const double end = track.samples.back().time;
  // Near the station the grading does not judge deviation, and the chart shows none.
  const auto awayFromStation = [&](const DeviationOf& deviation) -> DeviationOf {
    return [&, deviation](const TrackSample& sample) -> std::optional<double> {
      if (distanceBetween(sample.position, station) < cone) return std::nullopt;
      return deviation(sample);
    };
  };
  const double nearStation = limitFor(Limit::NearStation, standard).value;
  const auto courseDeviation = [&, nearStation](double course) -> DeviationOf {
    return awayFromStation([&, course, nearStation](const TrackSample& sample) {
      return std::optional<double>(
          judgedCourseDeviation(sample.position, station, course, nearStation));
    });
  };
  std::vector<StripChart> charts;
  switch (exercise.type) {
    case ExerciseType::VorRadial:
    case ExerciseType::NdbBearing: {
      const double tolerance = courseTolerance(exercise.stationKind, standard).value;
      if (exercise.course.homing) {
        charts.push_back(chartOf("Needle off the nose", "deg", tolerance, track, 0, end,
                                 awayFromStation([&, nearStation](const TrackSample& sample) {
                                   return std::optional<double>(judgedHomingDeviation(
                                       sample.position, sample.heading, station, nearStation));
                                 }),
                                 grade));
      } else {
        const double course = trackedCourse(exercise);
        charts.push_back(chartOf("Course " + degrees3(course), "deg", tolerance, track, 0, end,
                                 courseDeviation(course), grade));
      }
      charts.back().establishedTime = eventTime(grade, EventKind::Established);
      break;
    }
    case ExerciseType::DmeArc: {
      const double distance = exercise.arc.distanceNm;
      const double arcBegins = eventTime(grade, EventKind::ArcTurn).value_or(end);
      const double finalBegins = eventTime(grade, EventKind::FinalTurn, arcBegins).value_or(end);
      charts.push_back(chartOf(
          "Arc " + std::to_string(exercise.arc.distanceNm) + " nm", "nm",
          limitFor(Limit::DmeArcBand, standard).value, track, arcBegins, finalBegins,
          [&](const TrackSample& sample) {
            return std::optional<double>(distanceBetween(sample.position, station) - distance);
          },
          grade));
      if (finalBegins < end) {
        const double inbound = normalizeDegrees(exercise.arc.finalRadial + 180.0);
        charts.push_back(chartOf("Final course " + degrees3(inbound), "deg",
                                 courseTolerance(StationKind::VorDme, standard).value, track,
                                 finalBegins, end, courseDeviation(inbound), grade));
        charts.back().establishedTime = eventTime(grade, EventKind::Established, finalBegins);
      }
      break;
    }
    case ExerciseType::Hold: {
      // The inbound course through the whole hold: where each inbound leg lay, and the
      // moment of the largest deviation the grading measured.
      const std::optional<double> entry = eventTime(grade, EventKind::EntryBegan);
      if (!entry) break;
      const double inbound = normalizeDegrees(exercise.hold.radial + 180.0);
      charts.push_back(chartOf("Inbound course " + degrees3(inbound), "deg",
                               courseTolerance(exercise.stationKind, standard).value, track, *entry,
                               end, courseDeviation(inbound), grade));
      break;
    }
    case ExerciseType::Orientation: {
      const std::optional<double> course = orientationCourse(exercise, standard, track);
      const std::optional<double> answered = eventTime(grade, EventKind::Answered);
      if (!course || !answered) break;
      charts.push_back(chartOf("Course " + degrees3(*course) + " to " + taskStation(exercise).name +
                                   ", from where your turn ended",
                               "deg", courseTolerance(StationKind::VorDme, standard).value, track,
                               *answered, end, courseDeviation(*course), grade));
      charts.back().establishedTime = eventTime(grade, EventKind::Established);
      break;
    }
    case ExerciseType::TimeDistance:
      break;
  }
  return charts;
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
  const std::optional<double> entry = eventTime(grade, EventKind::EntryBegan);
  if (!entry) return legs;
  for (const Event& event : grade.events) {
    const char* name = legName(event.kind);
    if (name == nullptr || event.time < *entry) continue;
    if (!legs.empty()) legs.back().seconds = event.time - legs.back().begins;
    legs.push_back({name, event.time, endTime - event.time});
  }
  return legs;
}

std::vector<std::string> coachingLines(const Grade& grade, const Book& book) {
  std::vector<std::string> lines;
  for (const Criterion& criterion : grade.criteria) {
    if (criterion.id == CriterionId::TrueMinutes && criterion.value)
      lines.insert(lines.end(),
                   {"The true time differs from the rule's: the 60-to-1 rule is about 4% long",
                    "in still air, and the wind changes your groundspeed to the station."});
    if (criterion.passed) continue;
    if (const auto words = book.coaching.find(criterion.name); words != book.coaching.end()) {
      lines.push_back(words->second);
    } else {
      lines.push_back(criterion.name + ": " + criterion.valueText + ", wanted " +
                      criterion.limitText);
    }
  }
  return lines;
}

}  // namespace norvane::grading
