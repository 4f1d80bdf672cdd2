// Grading a flown exercise against the chosen standard: each criterion with the value flown, its
// limit and where the limit comes from; the events the debrief marks; the ideal path with its
// tolerance band; and whether the task is done, so the runner can end the exercise by itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/criterion_table.h"
#include "grading/event_kind.h"
#include "grading/exercise.h"
#include "grading/geometry.h"
#include "grading/standards.h"
#include "grading/track.h"

namespace norvane::grading {

struct Criterion {
  CriterionId id = CriterionId::LargestDeviation;
  std::string name;             // as stored: "Largest deviation after established"
  std::optional<double> value;  // empty when it never happened ("never established")
  std::string valueText;        // "6.2", "parallel", "never established"
  std::string limitText;        // "at most 7.5", "20 to 90", "teardrop or parallel"
  std::string unit;             // "deg", "nm", "s", "%", "deg/s", "min", or empty
  Source source = Source::Trainer;
  Role role = Role::Advisory;
  bool passed = false;
  std::optional<double> measuredAt;  // flight seconds of the sample judged, where it is one
};

struct Event {
  EventKind kind = EventKind::Established;
  double time = 0;
  Position place;
};

using Polyline = std::vector<Position>;

// The ideal path (course line, holding pattern, arc) and the edges of its tolerance band, in
// the track's coordinates, ready to draw.
struct IdealPath {
  std::vector<Polyline> path;
  std::vector<Polyline> band;
};

enum class Overall { Passed, Failed, Abandoned };
std::string_view overallName(Overall overall);  // "passed", "failed", "abandoned"

struct Grade {
  std::vector<Criterion> criteria;
  std::vector<Event> events;  // in time order
  IdealPath ideal;
  Overall overall = Overall::Failed;
  bool mapAircraftShown = false;  // in any sample
  // What the instructor changed, as the track had it, and the instruments the instructor's keys
  // failed or restored; any at all flags the attempt.
  std::vector<InstructorChange> instructorChanges;
  std::vector<FailureChange> instructorFailures;
};

// Grades a flight. After a reposition by the instructor the flight from the last one is graded
// as a fresh start of the exercise's task from the new place (its timers from the reposition,
// the answers before it left out); what came before is drawn, not graded. `abandoned`: ended by the
// pilot before the task was done; the criteria are still worked out and shown, the result is
// Abandoned. A flight ended by the time limit is graded as flown, and so is one the pilot ended
// after its task was done.
Grade gradeAttempt(const Exercise& exercise, Standard standard, const Track& track, bool abandoned);

// Whether the task of the exercise is done on the track so far: two minutes established on the
// course (and past the station when inbound), one full circuit of the hold after the entry, a
// minute established on the final course after an arc, the station reached after orientation,
// the answer given in time and distance. Linear in the track: call it about once a flight second.
bool taskDone(const Exercise& exercise, Standard standard, const Track& track);

// The flight from the reposition at flight second `from` on, its times counting from it: the
// task begins afresh there, so the answers given before it are left out with the samples before
// it. The sample kept at the reposition's own time is the one of the new place.
Track phaseFrom(const Track& track, double from);

// What the map shows as the dashed template during the flight: the cleared course, holding
// pattern or arc and its band, before anything is flown.
IdealPath plannedPath(const Exercise& exercise, Standard standard);

// A box around everything the exercise's map needs to show: the stations, the start and the
// planned path with its band.
struct Area {
  Position southWest;
  Position northEast;
};
Area exerciseArea(const Exercise& exercise, Standard standard);

}  // namespace norvane::grading
