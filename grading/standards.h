// Every number the grading uses, in one table that says where each comes from: the standard of
// a check ride (FAA instrument rating ACS, the FAA's earlier practical test standards, the EASA
// instrument rating skill test), the procedure rules (ICAO), or the trainer's own choice.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace norvane::grading {

enum class Standard { Faa, Easa };

// "FAA", "EASA"; parseStandard takes "faa" or "easa" in either case.
std::string_view standardName(Standard standard);
std::optional<Standard> parseStandard(std::string_view text);

enum class Source { FaaAcs, FaaPts, EasaSkillTest, IcaoProcedures, Trainer };

// "FAA IR ACS", "FAA IR PTS (earlier)", "EASA IR skill test", "ICAO procedures",
// "trainer's own".
std::string_view sourceName(Source source);

enum class Limit {
  VorCourse,              // deg: course deviation on the VOR
  NdbBearing,             // deg: bearing deviation on the ADF or RMI
  DmeArcBand,             // nm: off the arc's distance
  Heading,                // deg: headings in a hold and while timing
  EntryEdgeBand,          // deg: either entry near a sector edge
  TeardropOffset,         // deg: teardrop outbound at 30 degrees to the reciprocal
  HoldLegTime,            // s: one-minute inbound leg
  StandardRate,           // deg/s
  EstablishedAfter,       // s within tolerance to count as established
  EstablishWithin,        // s from the start
  InterceptAngleLeast,    // deg
  InterceptAngleMost,     // deg
  Overshoot,              // deg beyond the course after the first crossing (full scale)
  TimeInTolerance,        // % of the time after established
  StationCone,            // nm around the station where deviation is not graded
  PassageRadius,          // nm: crossing the passage line this near the station passes it
  InboundLegTolerance,    // s
  OutboundTimeTolerance,  // s
  EntryOutboundWindow,    // deg: an entry's straight leg within this of its entry's heading
  TurnRateTolerance,      // deg/s around standard rate
  HoldingAreaBuffer,      // nm the holding airspace reaches beyond the still-air paths
  HoldingAreaDrift,       // s from the fix over which the wind's drift widens the airspace
  ArcLead,                // nm of the lead from the standard-rate radius
  RadialFound,            // deg
  OrientationTime,        // s to find the radial
  TimeDistanceAnswer,     // % of the true minutes
  EstablishedToFinish,    // s established that finishes a tracking exercise
  FinalCourseToFinish,    // s established on the final course that finishes an arc
  TurningRate,            // deg/s: a sample turning faster is in a turn
  LeastTurn,              // deg: a turn of less is a correction within a leg
  LegWindow,              // deg: a leg within this of its course is that leg
  LeastStraight,          // s: a straight segment of an entry lasts at least this
  JoinWindow,             // deg: heading this near the arc or final course has joined it
  FlownPassage,           // s after a passage over a holding fix before the next counts
  TimedBearingChange,     // deg of bearing change timed for the time to a station
  DirectionMadeGood,      // deg: the direction made good within this of the course
  NearStation,            // nm: nearer the station an angle is judged by the distance it means
  VectorHeading,          // deg: the heading given by radar vectors
  ApproachAltitude,       // ft: the altitude cleared, held level before the final approach
  ApproachAirspeed,       // kt: the approach speed cleared
  LocalizerDeviation,     // % of full scale off the localizer course
  GlideslopeDeviation,    // % of full scale off the glideslope
  BelowDecisionAltitude,  // ft below the DA before the missed approach began
  MissedApproachStart,    // s after the DA that the missed approach has begun
  EarlyGoAround,          // ft above the DA that the missed approach may begin
  MissedApproachClimb,    // ft above the DA climbed on the missed approach that ends the exercise
  AssignedAltitude,       // ft: the altitude assigned, held level or crossing a fix
  LevelOffOvershoot,      // ft past the altitude assigned on the way to it
  LevelOffWindow,         // ft: level this near the altitude assigned is the level-off
  DescentRateBand,        // ft/min: the descent's average rate off the rate assigned
  LevelToFinish,          // s level after the level-off that ends the exercise
  ReversalSide,           // nm a course reversal may stray off its manoeuvring side
  ReversalDistance,       // nm from the fix a procedure turn stays within (the chart's)
  ReversalIntercept,      // nm before the fix the inbound course is established
  ProcedureAltitude,      // ft below the procedure altitude before the fix inbound
  FailureReport,          // s after an instrument failed that the pilot has reported it
  FailureSettle,          // s after a failure to go on by the remaining aids before it is judged
  AboveMda,               // ft above the MDA, once reached, to the MAP
  BelowMda,               // ft below the MDA before the MAP or the missed approach
  SegmentMinimum,         // ft below a step-down segment's minimum before its fix
  DescentFromFaf,         // nm from the FAF that the descent to the MDA begins
  // ft off the missed approach's altitude once reached
  MissedApproachAltitude,
  // deg off the heading to the holding fix on the missed approach
  MissedApproachHeading,
};

struct StandardsRow {
  Limit limit;
  std::optional<Standard> standard;  // empty: the same under both
  double value;
  std::string_view unit;  // "deg", "nm", "s", "deg/s", "%"
  Source source;
  std::string_view meaning;  // for the help screen, e.g. "VOR course (three-quarter scale)"
};

// Every row, in the order the help screen shows them.
std::span<const StandardsRow> standardsTable();

// The row that applies to `limit` under `standard`.
const StandardsRow& limitFor(Limit limit, Standard standard);

}  // namespace norvane::grading
