/*
 * Revises the assessment of a flight in which instruments failed. Criteria read off a failed
 * instrument are assessed again on a copy of the track cut at the failure, and take their values
 * from that. Further criteria are then appended for how soon failures were reported and for the
 * course flown by VOR after an ADF failure, and last come the events. The steps share the track,
 * which they only read, and the assessment, which they change in place.
 */
#include "grading/failure_grading.h"

#include <algorithm>
#include <limits>
#include <string>

#include "grading/code_fields.h"
#include "grading/criteria.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

using enum CriterionId;

// The first time `instrument` failed in flight, if it did.
std::optional<double> firstFailure(const Track& track, Instrument instrument) {
  // Recorded changes are searched before the first sample. An instrument that failed from the
  // start, was restored and failed again therefore gives the later time, which is why
  // judgeBeforeFailures asks failedFromTheStart separately.
  for (const FailureChange& change : track.failureChanges)
    if (change.instrument == instrument && change.failed) return change.time;
  if (!track.samples.empty() && track.samples.front().failed.has(instrument))
    return track.samples.front().time;
  return std::nullopt;
}

bool failedFromTheStart(const Track& track, Instrument instrument) {
  return !track.samples.empty() && track.samples.front().failed.has(instrument);
}

// The flight as it was flown until `time`.
Track flownUntil(const Track& track, double time) {
  // Samples and answers at exactly `time` are kept. Nothing else is copied, so the cut track lists
  // no failure changes and no reports.
  Track cut;
  for (const TrackSample& sample : track.samples)
    if (sample.time <= time) cut.samples.push_back(sample);
  for (const Answer& answer : track.answers)
    if (answer.time <= time) cut.answers.push_back(answer);
  return cut;
}

// The pointer leads into `criteria`, so it holds only while that vector lives and is not resized.
const Criterion* findCriterion(const std::vector<Criterion>& criteria, CriterionId id) {
  for (const Criterion& criterion : criteria)
    if (criterion.id == id) return &criterion;
  return nullptr;
}

// The criterion stays in the list with the reason in place of its limit. Being advisory and
// passed, it does not count as failed for want of a measurement.
void notJudged(Criterion& criterion, Instrument instrument) {
  criterion.value.reset();
  criterion.measuredAt.reset();
  criterion.valueText = "not judged";
  criterion.limitText = std::string(instrumentName(instrument)) + " failed";
  criterion.role = Role::Advisory;
  criterion.passed = true;
}

// Each criterion read off an instrument that failed: its value from the flight before the
// failure, or none where nothing of it was flown by then.
void judgeBeforeFailures(const Exercise& exercise, Standard standard, const Track& track,
                         Assessment& assessment) {
  for (const Instrument instrument : kInstruments) {
    const std::optional<double> failed = firstFailure(track, instrument);
    if (!failed) continue;
    // Made at most once for each instrument, and only when a criterion needs it. It cannot be
    // shared between instruments, because each has its own time of failure.
    std::optional<Assessment> before;
    for (Criterion& criterion : assessment.criteria) {
      // An empty optional differs from every instrument, so criteria that no instrument is named
      // for are passed over too.
      if (instrumentJudged(criterion.id, exercise) != instrument) continue;
      if (failedFromTheStart(track, instrument)) {
        notJudged(criterion, instrument);
        continue;
      }
      if (!before) {
        const Track cut = flownUntil(track, *failed);
        before = exerciseTypeSpec(exercise.type).assess(exercise, standard, cut);
      }
      const Criterion* earlier = findCriterion(before->criteria, criterion.id);
      // The shorter flight may lack the criterion, or have it without a value, for example when
      // that part of the task had not begun.
      if (earlier == nullptr || !earlier->value) {
        notJudged(criterion, instrument);
        continue;
      }
      // Saved first, because the assignment below replaces the whole criterion, its limit text
      // included.
      const std::string limit = criterion.limitText;
      criterion = *earlier;
      criterion.limitText =
          limit + " until the " + std::string(instrumentName(instrument)) + " failed";
    }
  }
  // With the heading indicator failed the turns are flown by the clock, and their rate is what
  // can still be judged of the headings.
  if (firstFailure(track, Instrument::HeadingIndicator))
    for (Criterion& criterion : assessment.criteria)
      if (criterion.id == TurnRate) criterion.role = Role::Graded;
}

// Every failure in flight reported by F within the trainer's time: the slowest report judged.
// A failure the flight ended too soon after to report is not asked for.
void judgeReports(Standard standard, const Track& track, Assessment& assessment) {
  // Pairs each failure with the first report at or after it. Failures at 100 and 400 s with
  // reports at 112 and 420 s took 12 and 20 s, so 20 is judged.
  const double within = limitFor(Limit::FailureReport, standard).value;
  const double end = track.samples.empty() ? 0 : track.samples.back().time;
  std::optional<double> slowest;
  bool unreported = false;
  bool any = false;
  for (const FailureChange& change : track.failureChanges) {
    // Restorations need no report.
    if (!change.failed) continue;
    // The binary search needs the reports in ascending time. One report can answer several
    // failures: with failures at 100 and 110 s, a report at 115 s counts as 15 and 5 s.
    const auto report =
        std::lower_bound(track.failureReports.begin(), track.failureReports.end(), change.time);
    if (report == track.failureReports.end()) {
      // With a limit of, say, 30 s, a failure 20 s before the last sample is left out, while one
      // exactly 30 s before it counts as unreported.
      if (end - change.time < within) continue;
      unreported = true;
    } else {
      slowest = std::max(slowest.value_or(0.0), *report - change.time);
    }
    any = true;
  }
  // Without a failure to judge no criterion is added, rather than an empty one.
  if (!any) return;
  // A single unreported failure outweighs the reports that were made: the value is then left
  // empty, however quick the others were.
  assessment.criteria.push_back(atMost(FailureReported, standard,
                                       unreported ? std::nullopt : slowest, "never reported",
                                       limitFor(Limit::FailureReport, standard)));
}

// An NDB flight whose ADF failed goes on by the station's VOR: the course from where the
// pilot has had time to turn to it (the bearing tracked, or while homing the bearing of the
// station then) judged as a VOR course to the station.
void judgeRemainingAids(const Exercise& exercise, Standard standard, const Track& track,
                        Assessment& assessment) {
  if (exercise.type != ExerciseType::NdbBearing || !taskStation(exercise).sendsVor()) return;
  std::optional<double> failed;
  // Only a failure recorded as a change counts here; an ADF that was out from the first sample
  // without one adds no VOR criterion.
  for (const FailureChange& change : track.failureChanges)
    if (change.instrument == Instrument::Adf && change.failed) {
      failed = change.time;
      break;
    }
  if (!failed) return;
  const Samples& samples = track.samples;
  const std::size_t from =
      indexAt(samples, *failed + limitFor(Limit::FailureSettle, standard).value);
  const Position station = taskStation(exercise).place;
  std::optional<double> largest;
  std::string missing = "not flown";
  std::optional<double> course;
  // When the flight ended before the settling time was over, `largest` and `course` stay empty and
  // the criterion reads "not flown".
  if (from < samples.size()) {
    // While homing there is no set course, so the bearing at this one sample is fixed as the
    // course for the rest of the flight.
    course = exercise.course.homing ? bearingTo(samples[from].position, station)
                                    : trackedCourse(exercise);
    const double cone = limitFor(Limit::StationCone, standard).value;
    const double nearStation = limitFor(Limit::NearStation, standard).value;
    const std::optional<Crossing> passage = firstCrossing(
        samples, from, station, [&](const TrackSample&) { return *course; },
        std::numeric_limits<double>::infinity());
    // The course is judged to the station only, so samples from the passage on are left out;
    // without a passage the loop runs to the last sample.
    const std::size_t end = passage ? passage->index : samples.size();
    for (std::size_t i = from; i < end; ++i) {
      // Samples inside the cone are skipped, as close to the station a small offset makes a large
      // angle.
      if (distanceBetween(samples[i].position, station) < cone) continue;
      const double off =
          std::abs(judgedCourseDeviation(samples[i].position, station, *course, nearStation));
      largest = std::max(largest.value_or(0.0), off);
    }
  }
  Criterion byVor = atMost(DeviationToStation, standard, largest, missing,
                           courseTolerance(StationKind::VorDme, standard));
  if (course) byVor.limitText += " by the VOR on " + degrees3(displayDegrees(*course));
  assessment.criteria.push_back(byVor);
}

void addFailureEvents(const Track& track, Assessment& assessment) {
  for (const FailureChange& change : track.failureChanges)
    assessment.events.push_back({failureEventKind(change.instrument, change.failed), change.time,
                                 positionAt(track.samples, change.time)});
  for (const double report : track.failureReports)
    assessment.events.push_back(
        {EventKind::FailureReported, report, positionAt(track.samples, report)});
}

}  // namespace

EventKind failureEventKind(Instrument instrument, bool failed) {
  switch (instrument) {
    case Instrument::Vor:
      return failed ? EventKind::VorFailed : EventKind::VorRestored;
    case Instrument::Adf:
      return failed ? EventKind::AdfFailed : EventKind::AdfRestored;
    case Instrument::Dme:
      return failed ? EventKind::DmeFailed : EventKind::DmeRestored;
    case Instrument::HeadingIndicator:
      return failed ? EventKind::HeadingFailed : EventKind::HeadingRestored;
  }
  // Reached only by a value that is none of the enumerators above.
  return EventKind::VorFailed;
}

std::optional<Instrument> instrumentJudged(CriterionId id, const Exercise& exercise) {
  // The same criteria are flown by the ADF in these exercises and by the VOR in the others, so the
  // instrument depends on the exercise as well as the id.
  const bool byAdf =
      exercise.type == ExerciseType::NdbBearing ||
      (exercise.type == ExerciseType::Hold && exercise.stationKind == StationKind::Ndb);
  switch (id) {
    case OutboundHeading:
    case HeadingWhileTiming:
    case VectorHeading:
      return Instrument::HeadingIndicator;
    case LargestNeedleDeviation:
      return Instrument::Adf;
    case InterceptAngle:
    case Overshoot:
    case TimeToEstablish:
    case LargestDeviation:
    case TimeWithinTolerance:
    case InboundDeviation:
      return byAdf ? Instrument::Adf : Instrument::Vor;
    case FinalDeviation:
    case FinalTimeWithin:
    case FinalLeadRadial:
    case RadialFound:
    case TimeToFindRadial:
    case InterceptLocalizer:
    case FinalLocalizer:
    case FinalGlideslope:
      return Instrument::Vor;
    case ArcLead:
    case ArcDistance:
      return Instrument::Dme;
    default:
      return std::nullopt;
  }
}

void judgeFailures(const Exercise& exercise, Standard standard, const Track& track,
                   Assessment& assessment) {
  // The first sample is checked as well, because an instrument that is out from the start may have
  // no change recorded.
  const bool anyFailed = !track.failureChanges.empty() ||
                         (!track.samples.empty() && track.samples.front().failed.any());
  if (!anyFailed) return;
  judgeBeforeFailures(exercise, standard, track, assessment);
  judgeReports(standard, track, assessment);
  judgeRemainingAids(exercise, standard, track, assessment);
  addFailureEvents(track, assessment);
}

}  // namespace norvane::grading
