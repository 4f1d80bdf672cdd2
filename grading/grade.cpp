/*
 * Turns a recorded flight into a grade, and gives the map its planned path and box. The judging
 * itself comes from functions looked up by exercise type; the code here adds what holds for every
 * type: an empty track, a restart after a reposition, failures, instructor changes and the overall
 * result. gradeAttempt and taskDone both go through assessPhases, so the end of the task and the
 * grade are judged on the same stretch of flight. Nothing is kept between calls.
 */
#include "grading/grade.h"

#include <algorithm>

#include "grading/assessment.h"
#include "grading/exercise_type.h"
#include "grading/failure_grading.h"

namespace norvane::grading {
namespace {

// An empty track is replaced by one still sample at the start, so the type's function gets at
// least one sample to judge. The call to itself goes one level deep, because the replacement is no
// longer empty.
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

EventKind eventOfChange(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Wind:
    case ChangeKind::GradualWind:
      return EventKind::WindChange;
    case ChangeKind::WindShown:
    case ChangeKind::WindHidden:
      return EventKind::WindShownOrHidden;
    case ChangeKind::Reposition:
      return EventKind::Reposition;
  }
  // Reached only by a value the cases above don't name; it is then marked as a wind change.
  return EventKind::WindChange;
}

// The grading of the phase after the last reposition, its times put back on the flight's clock.
Assessment assessPhases(const Exercise& exercise, Standard standard, const Track& track) {
  const std::optional<double> from = lastRepositionTime(track.instructorChanges);
  if (!from) return assess(exercise, standard, track);
  // The phase counts its seconds from the reposition, so its results are shifted back below. With
  // a reposition at 300 s, an event 40 s into the phase ends up at 340 s of the flight.
  Assessment assessment = assess(exercise, standard, phaseFrom(track, *from));
  for (Criterion& criterion : assessment.criteria)
    if (criterion.measuredAt) *criterion.measuredAt += *from;
  for (Event& event : assessment.events)
    event.time += *from;
  return assessment;
}

// Only ever grows the box: a place already inside leaves both corners as they were. x is taken to
// grow eastward and y northward.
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
    case EventKind::LevelOff:
      return "level-off";
    case EventKind::FixCrossed:
      return "fix crossed";
    case EventKind::WindChange:
      return "wind changed";
    case EventKind::WindShownOrHidden:
      return "wind shown/hidden";
    case EventKind::Reposition:
      return "repositioned";
    case EventKind::VorFailed:
      return "VOR failed";
    case EventKind::AdfFailed:
      return "ADF failed";
    case EventKind::DmeFailed:
      return "DME failed";
    case EventKind::HeadingFailed:
      return "heading indicator failed";
    case EventKind::VorRestored:
      return "VOR restored";
    case EventKind::AdfRestored:
      return "ADF restored";
    case EventKind::DmeRestored:
      return "DME restored";
    case EventKind::HeadingRestored:
      return "heading indicator restored";
    case EventKind::FailureReported:
      return "failure reported";
    case EventKind::RolledOut:
      return "rolled out";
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
  Assessment assessment = assessPhases(exercise, standard, track);
  // Gets the whole track, not just the last phase, and an assessment whose times are already on
  // the flight's clock. It has to run before the criteria and events are moved out below.
  judgeFailures(exercise, standard, track, assessment);
  Grade grade;
  grade.criteria = std::move(assessment.criteria);
  grade.events = std::move(assessment.events);
  // Changes from the whole flight are marked, those before the last reposition included, although
  // only the phase after it is graded.
  for (const InstructorChange& change : track.instructorChanges)
    grade.events.push_back({eventOfChange(change.kind), change.time, change.place});
  grade.instructorChanges = track.instructorChanges;
  for (const FailureChange& change : track.failureChanges)
    if (change.byInstructor) grade.instructorFailures.push_back(change);
  // The sort is stable, so at equal times the events already in the assessment stay ahead of the
  // instructor's changes, which were appended after them.
  std::stable_sort(grade.events.begin(), grade.events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  grade.ideal = std::move(assessment.ideal);
  grade.mapAircraftShown = std::any_of(track.samples.begin(), track.samples.end(),
                                       [](const TrackSample& s) { return s.mapAircraftShown; });
  // Criteria in other roles can't fail the flight. With no graded criterion at all this is true,
  // and the flight passes.
  const bool allGradedPassed =
      std::all_of(grade.criteria.begin(), grade.criteria.end(), [](const Criterion& criterion) {
        return criterion.role != Role::Graded || criterion.passed;
      });
  // The moves above took the criteria, events and ideal path but not `done`, so it can still be
  // read here.
  if (abandoned && !assessment.done) {
    grade.overall = Overall::Abandoned;
  } else {
    grade.overall = allGradedPassed ? Overall::Passed : Overall::Failed;
  }
  return grade;
}

bool taskDone(const Exercise& exercise, Standard standard, const Track& track) {
  return !track.samples.empty() && assessPhases(exercise, standard, track).done;
}

Track phaseFrom(const Track& track, double from) {
  Track phase;
  std::size_t first = 0;
  // Finds the last sample at or before `from`, which needs the samples in time order. With samples
  // at 9, 10, 10 and 11 s and `from` at 10, the second one at 10 is the first kept, and the times
  // become 0 and 1. If every sample is later than `from`, all are kept.
  for (std::size_t i = 0; i < track.samples.size(); ++i)
    if (track.samples[i].time <= from) first = i;
  for (std::size_t i = first; i < track.samples.size(); ++i) {
    phase.samples.push_back(track.samples[i]);
    phase.samples.back().time -= from;
  }
  for (const Answer& answer : track.answers)
    if (answer.time >= from) phase.answers.push_back({answer.time - from, answer.value});
  // The instructor's changes and the failures are not carried over; callers that need them read
  // the full track.
  return phase;
}

IdealPath plannedPath(const Exercise& exercise, Standard standard) {
  return exerciseTypeSpec(exercise.type).planned(exercise, standard);
}

Area exerciseArea(const Exercise& exercise, Standard standard) {
  constexpr double kMarginNm = 1;
  // Starts as a box of no size at the start place, so the corners are real coordinates before
  // anything widens them.
  Area area{exercise.startPlace, exercise.startPlace};
  for (const Station& station : exercise.stations)
    widenToInclude(area, station.place);
  const IdealPath planned = plannedPath(exercise, standard);
  for (const auto* lines : {&planned.path, &planned.band})
    for (const Polyline& line : *lines)
      for (const Position& place : line)
        widenToInclude(area, place);
  // The margin also gives the box a size when all places coincide: it is at least 2 nm each way.
  area.southWest = {area.southWest.x - kMarginNm, area.southWest.y - kMarginNm};
  area.northEast = {area.northEast.x + kMarginNm, area.northEast.y + kMarginNm};
  return area;
}

}  // namespace norvane::grading
