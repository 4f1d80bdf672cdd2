// The non-precision approaches: the NDB approach on the ADF's bearing, the VOR approach on a
// radial of a station on the field or at the final approach fix, and the localizer approach on a
// localizer without a glideslope. They are joined by radar vectors, which meet the final course
// at the intercept altitude, or by the code's arrival from the final approach fix (a procedure
// turn, a hold in lieu of it, a DME arc); the intercept altitude is held to that fix; from there
// the descent goes to the MDA (not below a step-down fix's minimum before that fix) and the MDA is
// held to the missed approach point, where the runway is in sight or the missed approach is begun.
//
// Along the final every place is measured as the distance still to fly to the threshold: the
// FAF lies kFafFromThresholdNm out; a station on the field stands kOnFieldBeforeThresholdNm
// before the threshold, one off the field at the FAF; a localizer's DME is at the threshold.
// A step-down fix by a cross radial has a VOR of its own, the exercise's second station, abeam
// the final between the FAF and the MAP.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grading/arrival.h"
#include "grading/exercise_type.h"
#include "grading/ils_geometry.h"
#include "grading/track.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kNonPrecisionApproachType;

inline constexpr double kFafFromThresholdNm = 5;
inline constexpr double kOnFieldBeforeThresholdNm = 0.5;
// The vectors are over this near the final course of a VOR or an NDB, where the turn onto it
// is due (a localizer's end where its needle comes off the stop, as on the ILS).
inline constexpr double kVectorsEndNm = 1;

// What the code accepts.
inline constexpr int kLeastMdaFeet = 250;
inline constexpr int kMostMdaFeet = 1500;
inline constexpr int kLeastMissedPointDmeTenths = 5;
inline constexpr int kMostMissedPointDmeTenths = 30;

// The approach's places along its final, in nm still to fly to the threshold.
struct FinalApproachPlan {
  Position threshold;
  double course = 360;   // the final approach course, the direction of landing
  double stationNm = 0;  // the station of the aid (a localizer: its DME at the threshold)
  double missedPointNm = 0;
  std::optional<double> stepDownNm;
  // By time: the seconds from the FAF to the MAP at the groundspeed the cleared airspeed makes
  // good along the final in the exercise's wind. The grading puts the MAP at its place, where
  // the time runs out at whatever groundspeed is flown.
  std::optional<double> missedPointSeconds;
};
FinalApproachPlan finalApproachPlan(const Exercise& exercise);

// The distance still to fly to the threshold along the final course; negative past it.
double distanceToThreshold(const FinalApproachPlan& plan, Position place);

// The minutes and seconds from the FAF to the MAP at each groundspeed, as the chart's table
// gives them: "90 kt 3:20".
struct TimedRow {
  int knots = 90;
  int seconds = 200;
};
std::vector<TimedRow> missedPointTimes();
std::string minutesSeconds(double seconds);  // "3:20"

// "RWY 27 VOR": the approach's name on the chart and the clearance.
std::string approachName(const Exercise& exercise);
// The fix as the pilot identifies it: "D5.5 KARNO", "KARNO", "3:00 after the FAF".
std::string finalApproachFixName(const Exercise& exercise);
std::string missedPointName(const Exercise& exercise);
std::string stepDownName(const Exercise& exercise);

// The VOR whose radial gives the step-down fix; none for a fix by DME or without one.
const Station* crossRadialStation(const Exercise& exercise);

// An approach flown on the ADF, which the panel shows beside the altimeter.
bool flownOnTheAdf(const Exercise& exercise);

// The runway an approach exercise lands on, drawn on the map and charts; none for other types.
std::optional<Ils> exerciseRunway(const Exercise& exercise);

// What an arrival other than vectors is flown from: the final approach fix, the station's DME
// (a localizer's at the threshold), the final approach course, the intercept altitude.
ApproachLeg nonPrecisionLeg(const Exercise& exercise);
// The same for any approach exercise, ILS or not; none for other types.
std::optional<ApproachLeg> arrivalLeg(const Exercise& exercise);

// How far off the final course the aircraft is as the aid's needle shows it: percent of the
// localizer's full scale, or degrees of the VOR's radial or the NDB's bearing (0 within the
// station's cone, where neither is judged).
double finalCourseDeviation(const Exercise& exercise, const TrackSample& sample);

}  // namespace norvane::grading
