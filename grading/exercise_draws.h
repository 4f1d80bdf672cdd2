// The flight drawn from an exercise's seed, and the start geometry every type sizes its time
// limit by.
#pragma once

#include <string>
#include <vector>

#include "grading/exercise.h"
#include "grading/seeded_draws.h"

namespace norvane::grading {

// Fills in everything the code does not spell (the station, the airspeed, where the flight
// starts and its time limit), from the seed alone.
Exercise withDrawnFlight(Exercise exercise);

// A station's name drawn from `draws`, never one of `taken`'s.
std::string drawStationName(SeededDraws& draws, const std::vector<Station>& taken);

// Whole minutes at least `seconds`, so the limit reads well on the clearance.
double wholeMinutesAtLeast(double seconds);

// Seconds to fly `nauticalMiles` at the slowest groundspeed the exercise's wind allows.
double slowestSecondsToFly(const Exercise& exercise, double nauticalMiles);

}  // namespace norvane::grading
