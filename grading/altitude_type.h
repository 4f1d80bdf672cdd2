// Altitude and descent: a level-off at the altitude assigned, a descent to it at the rate
// assigned, or crossing a fix (a DME distance on a radial, inbound) at it. The heading or the
// radial is given; the altimeter takes the ADF's place on the panel, as on an approach.
#pragma once

#include "grading/exercise_type.h"

namespace norvane::grading {

extern const ExerciseTypeSpec kAltitudeType;

// The altitudes a code may assign and a flight may start at, in feet.
inline constexpr int kLowestAssignedFeet = 1000;
inline constexpr int kHighestAssignedFeet = 9000;
inline constexpr int kAltitudeStepFeet = 100;
// The descent rates a code may assign, in feet a minute.
inline constexpr int kLeastDescentRate = 300;
inline constexpr int kMostDescentRate = 1500;
// The rate the trainer teaches and plans a flight by: a fix's start is placed for it, and the
// ideal path of a level-off reaches as far as a climb or descent at it and the level flight
// after it take.
inline constexpr double kTaughtFeetPerMinute = 500;
// The fix's DME distances a code may spell.
inline constexpr int kNearestFixNm = 3;
inline constexpr int kFarthestFixNm = 20;

// The altitude the flight starts at (drawn from the seed, below or above the one assigned), and
// +1 where the task climbs to the altitude assigned, -1 where it descends.
double altitudeStartFeet(const Exercise& exercise);
double altitudeDirection(const Exercise& exercise);

}  // namespace norvane::grading
