// The trainer's exercises and their codes. A code spells every value an instructor chooses
// (the radial, the turns, the arc's distance, the wind) and a seed from which everything else
// is drawn (the station's name, where the flight starts, its airspeed), so the same code always
// gives the same flight: VOR-R045-TO-I60-S4821, HOLD-NDB-R030-RIGHT-H250-S12-WIND270/15. What
// each type's code spells, draws and asks of the pilot is its descriptor's (exercise_type.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/arrival.h"
#include "grading/geometry.h"
#include "grading/hold_entry.h"
#include "grading/instrument_failures.h"

namespace norvane::grading {

enum class ExerciseType {
  VorRadial,
  NdbBearing,
  Hold,
  DmeArc,
  Orientation,
  TimeDistance,
  IlsApproach,
  Altitude,
  TimedTurn,
  NonPrecisionApproach,
};

// "VOR radial", "NDB bearing", "Hold", "DME arc", "Orientation", "Time and distance".
std::string_view exerciseTypeName(ExerciseType type);

// What a station sends; each instrument shows only that. A VOR without DME is time and
// distance's, so the answer must be timed; an arc's station has an NDB beside it, so the ADF
// can keep it on the wing tip. An ILS sends a localizer and a glideslope to its runway, and a
// DME that reads the distance to the threshold; a localizer alone sends no glideslope.
enum class StationKind { VorDme, Ndb, VorDmeNdb, Vor, Ils, Localizer };

struct Station {
  std::string name;  // "KORVA"
  Position place;
  StationKind kind = StationKind::VorDme;
  bool sendsVor() const { return kind != StationKind::Ndb && !sendsIls(); }
  bool sendsDme() const {
    return kind == StationKind::VorDme || kind == StationKind::VorDmeNdb || sendsIls();
  }
  // The localizer; only a full ILS adds the glideslope.
  bool sendsIls() const { return kind == StationKind::Ils || kind == StationKind::Localizer; }
  bool sendsGlideslope() const { return kind == StationKind::Ils; }
  bool sendsNdb() const { return kind == StationKind::Ndb || kind == StationKind::VorDmeNdb; }
  friend bool operator==(const Station&, const Station&) = default;
};

// Toward the station (TO, inbound) or away from it (FROM, outbound).
enum class CourseSense { To, From };

// How a hold's arrival heading is set: spelled in the code, or drawn from the seed so that it
// calls for the named entry, or lies within the edge band of a sector edge.
enum class HoldArrival { Heading, Direct, Teardrop, Parallel, Edge };

// VOR: track `radial` inbound (To: course radial + 180) or outbound (From: course radial).
// NDB: track the bearing `radial` to the station (To: course radial) or from it (From: course
// radial); the values are in whole degrees 1..360.
struct CourseTask {
  int radial = 360;
  CourseSense sense = CourseSense::To;
  int interceptAngle = 45;  // 30..90: the start heading's angle to the course
  bool homing = false;      // NDB only: home to the station, no bearing to keep
  friend bool operator==(const CourseTask&, const CourseTask&) = default;
};

// Hold at the station on `radial` (the radial or bearing FROM the fix on which the pattern
// lies; inbound course radial + 180).
struct HoldTask {
  int radial = 360;
  TurnDirection turns = TurnDirection::Right;
  HoldArrival arrival = HoldArrival::Heading;
  int arrivalHeading = 360;  // 1..360; drawn from the seed unless `arrival` is Heading
  friend bool operator==(const HoldTask&, const HoldTask&) = default;
};

// Outbound on `startRadial`, the arc at `distanceNm` (4..12) the shorter way round to
// `finalRadial`, then inbound on it.
struct ArcTask {
  int startRadial = 360;
  int distanceNm = 8;
  int finalRadial = 90;
  bool clockwise() const;
  friend bool operator==(const ArcTask&, const ArcTask&) = default;
};

// Radar vectors on `vectorHeading` at the intercept altitude (or the arrival the code names) to
// join the localizer of the runway whose final approach course is `course`, then the ILS down
// its glideslope to the DA; there the runway is in sight, or the missed approach is begun.
struct ApproachTask {
  int course = 360;
  bool runwayInSight = true;
  // Without the runway: the missed approach climbs straight ahead, or (true) turns as published
  // to the holding fix, the exercise's last station, and flies its hold (`Exercise::hold`).
  bool missedHold = false;
  int vectorHeading = 30;  // 1..360; drawn from the seed, 30 degrees to the course
  Arrival arrival;         // vectors unless the code says otherwise
  friend bool operator==(const ApproachTask&, const ApproachTask&) = default;
};

// What an altitude exercise asks at `altitude` (feet): a level-off there from the start's
// altitude, a descent to it at `rate` feet a minute, or crossing the fix `distanceNm` out on
// `radial` of the station at it, inbound.
enum class AltitudeManoeuvre { LevelOff, Descent, CrossFix };
struct AltitudeTask {
  AltitudeManoeuvre manoeuvre = AltitudeManoeuvre::LevelOff;
  int altitude = 3000;
  int rate = 500;       // Descent
  int radial = 360;     // CrossFix
  int distanceNm = 10;  // CrossFix
  friend bool operator==(const AltitudeTask&, const AltitudeTask&) = default;
};
// The strongest wind a code, or the instructor in flight, may set.
inline constexpr int kMostWindKnots = 40;
// A turn by the clock with the heading indicator failed: from the start heading the way
// `turns` says, at standard rate, to `heading`.
struct TurnTask {
  TurnDirection turns = TurnDirection::Left;
  int heading = 360;  // 1..360
  friend bool operator==(const TurnTask&, const TurnTask&) = default;
};

// A non-precision approach's own part, beside the vectors and weather of `ApproachTask`: the aid
// the final is flown on, the missed approach point (over the station, at a DME distance, or by
// time from the final approach fix), the MDA and an optional step-down fix by DME or by a cross
// radial of a second VOR off the final course.
enum class ApproachAid { Ndb, Vor, Localizer };
enum class MissedPoint { Station, Dme, Time };
struct StepDown {
  int dmeTenths = 30;       // the fix, in tenths of a nm on the DME; without a cross radial
  int altitudeFeet = 1000;  // not below this before it
  // The fix where this radial (1..360) of the second VOR crosses the final course.
  std::optional<int> crossRadial;
  friend bool operator==(const StepDown&, const StepDown&) = default;
};
struct NonPrecisionTask {
  ApproachAid aid = ApproachAid::Vor;
  MissedPoint missedPoint = MissedPoint::Station;
  int missedPointDmeTenths = 10;  // MissedPoint::Dme only
  int mdaFeet = 500;
  std::optional<StepDown> stepDown;
  friend bool operator==(const NonPrecisionTask&, const NonPrecisionTask&) = default;
};

struct Exercise {
  ExerciseType type = ExerciseType::VorRadial;
  std::uint32_t seed = 0;  // 0..kMaxSeed

  // Spelled in the code (only the type's own part is used; the rest keeps its defaults).
  StationKind stationKind = StationKind::VorDme;  // the station of the task
  CourseTask course;                              // VorRadial, NdbBearing
  HoldTask hold;                                  // Hold; an approach's missed approach hold
  ArcTask arc;                                    // DmeArc
  ApproachTask approach;                          // IlsApproach, NonPrecisionApproach
  NonPrecisionTask nonPrecision;                  // NonPrecisionApproach
  AltitudeTask altitude;                          // Altitude
  TurnTask turn;                                  // TimedTurn
  std::optional<Wind> wind;                       // none: still air, else up to kMostWindKnots
  bool windHidden = false;                        // the pilot is not told the wind
  std::optional<ScheduledFailure> failure;        // an instrument failing on the way

  // Drawn from the seed.
  std::vector<Station> stations;  // the station of the task first
  Position startPlace;
  double startHeading = 360;
  double startAirspeed = 90;            // knots
  std::optional<double> startAltitude;  // feet; none where altitude is not flown
  double timeLimitSeconds = 600;        // flight seconds; the runner ends the exercise there

  friend bool operator==(const Exercise&, const Exercise&) = default;
};

inline constexpr std::uint32_t kMaxSeed = 999999;

// The station the task is flown on.
const Station& taskStation(const Exercise& exercise);

// The course the pilot is to keep: VOR radial and NDB bearing exercises (not homing).
double trackedCourse(const Exercise& exercise);

// The code of an exercise built from a code or by randomExercise, in canonical form.
std::string exerciseCode(const Exercise& exercise);

struct ParsedExercise {
  std::optional<Exercise> exercise;
  std::string error;  // when there is no exercise: what was wrong and what is accepted
};

// Reads a code (letters in either case); exerciseCode of the result gives it back in capitals.
ParsedExercise parseExerciseCode(std::string_view text);

struct RandomOptions {
  std::optional<HoldArrival> holdArrival;  // none: an arrival heading drawn from the seed
  bool wind = false;                       // draw a wind
  bool hideWind = false;
  std::optional<ApproachAid> approachAid =
      std::nullopt;  // a non-precision approach's aid; none: drawn
};

// An exercise of `type` whose every free value comes from `seed` (taken modulo kMaxSeed + 1).
Exercise randomExercise(ExerciseType type, std::uint32_t seed, const RandomOptions& options = {});

// The clearance as the pilot reads it before the flight, a few lines of at most 60 characters.
std::vector<std::string> clearanceText(const Exercise& exercise);

}  // namespace norvane::grading
