// Every criterion the grading can show, in one table keyed by its id: the name stored in the
// results file (kept as first written, so older lines still read), the shorter name the
// debrief's table shows, the unit of its value, the role under each standard, the limit whose
// row gives its number and that number's source, the phase a take-over leaves out, and the key
// a book's coach line names it by. A criterion's role (graded or advisory) is the
// table's choice, not its number's source: a number of the trainer's own is graded where a
// standard names the task but gives no figure.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "grading/event_kind.h"
#include "grading/standards.h"

namespace norvane::grading {

// Graded criteria decide the result; advisory ones are shown and coached but never fail it.
enum class Role { Graded, Advisory };
std::string_view roleName(Role role);  // "graded", "advisory"

// A criterion's result as the results file and the debrief write it: "pass" or "fail".
std::string_view resultName(bool passed);

enum class CriterionId {
  InterceptAngle,
  Overshoot,
  TimeToEstablish,
  LargestDeviation,
  LargestNeedleDeviation,
  TimeWithinTolerance,
  DirectionToward,
  DirectionAway,
  StationPassage,
  HoldEntry,
  HoldingAirspace,
  OutboundHeading,
  InboundDeviation,
  OutboundTime,
  InboundLegTime,
  TurnRate,
  ArcLead,
  ArcDistance,
  FinalLeadRadial,
  FinalDeviation,
  FinalTimeWithin,
  RadialFound,
  TimeToFindRadial,
  DeviationToStation,
  MinutesToStation,
  TrueMinutes,
  HeadingWhileTiming,
  VectorHeading,
  ApproachAltitude,
  ApproachAirspeed,
  InterceptLocalizer,
  FinalLocalizer,
  FinalGlideslope,
  BelowDecisionAltitude,
  MissedApproachStart,
  EarlyGoAround,
  LevelAltitude,
  LevelOffOvershoot,
  DescentRate,
  FixAltitude,
  HeadingHeld,
  ReversalSide,
  ReversalDistance,
  ReversalIntercept,
  OutboundFromFix,
  BelowProcedureAltitude,
  ReversalHeading,
  FailureReported,
  HeadingReached,
  FinalVectorHeading,
  AltitudeBeforeFaf,
  AirspeedBeforeFaf,
  FinalLocalizerToMap,
  FinalVorCourse,
  FinalNdbBearing,
  DescentFromFaf,
  StepDownAltitude,
  AboveMda,
  BelowMda,
  TurnBeforeMap,
  MissedStartAfterMap,
  MissedAltitude,
  MissedHeading,
};

struct CriterionSpec {
  CriterionId id;
  std::string_view storedName;   // "Largest deviation after established"
  std::string_view displayName;  // at most kDisplayNameWidth characters
  std::string_view unit;         // of its value: "deg", "nm", "s", "%", "min"; empty for words
  Role faaRole;
  Role easaRole;
  // The row that gives the criterion's number and its source; none where its limit is a word
  // ("the sector's entry", "passed") rather than a number.
  std::optional<Limit> limit;
  // The event that begins the phase it judges, which a take-over after that event leaves out:
  // the intercept is over once established, a hold's entry begins over the fix, the arc's lead
  // where the turn onto it began, the lead radial where the turn off it began, an answer when
  // given, an approach's vectors once the localizer is alive, its level flight and intercept
  // on the glideslope, its final at the DA, a procedure turn over the fix outbound. None for
  // criteria that judge whatever is flown from the hand-over on.
  std::optional<EventKind> phase;
  Role roleUnder(Standard standard) const { return standard == Standard::Faa ? faaRole : easaRole; }
  // What a book's coach line names it by: its stored name, so every book written so far reads.
  std::string_view coachingKey() const { return storedName; }
};

inline constexpr std::size_t kDisplayNameWidth = 30;

// Every criterion, in the order of the id.
std::span<const CriterionSpec> criterionTable();

const CriterionSpec& criterionSpec(CriterionId id);

// The criterion stored under `name` in a results file, if it is one of the table's.
std::optional<CriterionId> criterionIdOf(std::string_view storedName);

// The criterion a book's coach line names, if it is one of the table's.
std::optional<CriterionId> criterionCoachedAs(std::string_view coachingKey);

}  // namespace norvane::grading
