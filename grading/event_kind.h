// The moments of a flight the grading marks: on the map, on the charts, and as the beginnings
// of the phases a take-over leaves out.
#pragma once

#include <string_view>

namespace norvane::grading {

enum class EventKind {
  Established,        // on the course (or arc) within tolerance, the first time
  StationPassage,     // crossed the line through the station square to the course
  EntryBegan,         // over the fix on arrival: the hold entry begins
  EntryJoined,        // a direct entry on its outbound leg: the first circuit goes on from there
  EntryFlown,         // back over the fix on the inbound course: the entry is complete
  OutboundTiming,     // the outbound leg's timing began (over or abeam the fix)
  InboundTurn,        // the turn onto the inbound course began
  ArcTurn,            // the turn onto the arc began
  FinalTurn,          // the turn from the arc onto the final course began
  Answered,           // ENTER: the pilot's answer
  OvershootPeak,      // the largest overshoot of the intercept
  Largest,            // the largest deviation a criterion judged
  LocalizerAlive,     // the localizer needle came off its stop: the vectors are over
  GlideslopeCapture,  // on the glideslope from below: the final approach begins
  DecisionAltitude,   // down to the DA on the final
  MissedApproach,     // the climb of the missed approach began
  LevelOff,           // level again near the altitude assigned, after the climb or descent
  FixCrossed,         // the DME read the fix's distance: the fix was crossed
  WindChange,         // the instructor set a new wind, at once or gradually
  WindShownOrHidden,  // the instructor showed or hid the wind on the panel
  Reposition,         // the instructor put the aircraft at a new place: a fresh phase begins
  VorFailed,          // an instrument failed, by the exercise or the instructor
  AdfFailed,
  DmeFailed,
  HeadingFailed,
  VorRestored,  // an instrument working again
  AdfRestored,
  DmeRestored,
  HeadingRestored,
  FailureReported,   // F: the pilot reported a failure
  RolledOut,         // a timed turn ended
  FinalCourseAlive,  // a non-precision final course within the needle's reach: vectors over
  FinalApproachFix,  // over the final approach fix: the descent to the MDA may begin
  StepDownFix,       // over a step-down fix: the next segment's minimum applies
  // at the missed approach point
  MissedApproachPoint,
};
std::string_view eventName(EventKind kind);  // "established", "station passage", ...

}  // namespace norvane::grading
