#include "grading/grade.h"

#include <algorithm>

#include "grading/assessment.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

Assessment assess(const Exercise& exercise, Standard standard, const Track& track) {
  if (track.samples.empty()) {
    // Nothing flown: every criterion still shows, none met.
    Track still;
    still.samples.push_back({});
    still.samples.front().position = exercise.startPlace;
    still.samples.front().heading = exercise.startHeading;
    still.samples.front().airspeed = exercise.startAirspeed;
    still.answers = track.answers;
    return assess(exercise, standard, still);
  }
  return exerciseTypeSpec(exercise.type).assess(exercise, standard, track);
}

void widenToInclude(Area& area, Position place) {
  area.southWest = {std::min(area.southWest.x, place.x), std::min(area.southWest.y, place.y)};
  area.northEast = {std::max(area.northEast.x, place.x), std::max(area.northEast.y, place.y)};
}

}  // namespace

std::string_view eventName(EventKind kind) {
  switch (kind) {
    case EventKind::Established:
      return "established";
    case EventKind::StationPassage:
      return "station passage";
    case EventKind::EntryBegan:
      return "entry began";
    case EventKind::EntryJoined:
      return "on the pattern";
    case EventKind::EntryFlown:
      return "entry flown";
    case EventKind::OutboundTiming:
      return "outbound timing";
    case EventKind::InboundTurn:
      return "inbound turn";
    case EventKind::ArcTurn:
      return "turn onto the arc";
    case EventKind::FinalTurn:
      return "turn inbound";
    case EventKind::Answered:
      return "answer";
    case EventKind::OvershootPeak:
      return "largest overshoot";
    case EventKind::Largest:
      return "largest deviation";
    case EventKind::LocalizerAlive:
      return "localizer alive";
    case EventKind::GlideslopeCapture:
      return "glideslope";
    case EventKind::DecisionAltitude:
      return "DA";
    case EventKind::MissedApproach:
      return "missed approach";
    case EventKind::FinalCourseAlive:
      return "final course alive";
    case EventKind::FinalApproachFix:
      return "FAF";
    case EventKind::StepDownFix:
      return "step-down fix";
    case EventKind::MissedApproachPoint:
      return "MAP";
  }
  return "";
}

std::string_view overallName(Overall overall) {
  switch (overall) {
    case Overall::Passed:
      return "passed";
    case Overall::Failed:
      return "failed";
    case Overall::Abandoned:
      return "abandoned";
  }
  return "";
}

Grade gradeAttempt(const Exercise& exercise, Standard standard, const Track& track,
                   bool abandoned) {
  Assessment assessment = assess(exercise, standard, track);
  Grade grade;
  grade.criteria = std::move(assessment.criteria);
  grade.events = std::move(assessment.events);
  std::stable_sort(grade.events.begin(), grade.events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  grade.ideal = std::move(assessment.ideal);
  grade.mapAircraftShown = std::any_of(track.samples.begin(), track.samples.end(),
                                       [](const TrackSample& s) { return s.mapAircraftShown; });
  const bool allGradedPassed =
      std::all_of(grade.criteria.begin(), grade.criteria.end(), [](const Criterion& criterion) {
        return criterion.role != Role::Graded || criterion.passed;
      });
  if (abandoned && !assessment.done) {
    grade.overall = Overall::Abandoned;
  } else {
    grade.overall = allGradedPassed ? Overall::Passed : Overall::Failed;
  }
  return grade;
}

bool taskDone(const Exercise& exercise, Standard standard, const Track& track) {
  return !track.samples.empty() && assess(exercise, standard, track).done;
}

IdealPath plannedPath(const Exercise& exercise, Standard standard) {
  return exerciseTypeSpec(exercise.type).planned(exercise, standard);
}

Area exerciseArea(const Exercise& exercise, Standard standard) {
  constexpr double kMarginNm = 1;
  Area area{exercise.startPlace, exercise.startPlace};
  for (const Station& station : exercise.stations)
    widenToInclude(area, station.place);
  const IdealPath planned = plannedPath(exercise, standard);
  for (const auto* lines : {&planned.path, &planned.band})
    for (const Polyline& line : *lines)
      for (const Position& place : line)
        widenToInclude(area, place);
  area.southWest = {area.southWest.x - kMarginNm, area.southWest.y - kMarginNm};
  area.northEast = {area.northEast.x + kMarginNm, area.northEast.y + kMarginNm};
  return area;
}

}  // namespace norvane::grading
