// A flight for the book's tests: the exercise's course flown by a loose autopilot that weaves
// about it, by the trainer's own world, a sample a second.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/track.h"
#include "training/flight_world.h"

namespace norvane::grading {

// The reference points into the grade, so a temporary grade serves only within the same
// expression. A missing name throws, which fails the test.
inline const Criterion& criterionNamed(const Grade& grade, std::string_view name) {
  for (const Criterion& criterion : grade.criteria)
    if (criterion.name == name) return criterion;
  throw std::runtime_error("no criterion " + std::string(name));
}

inline Track weavingFlight(const Exercise& exercise, double seconds) {
  training::Aircraft aircraft{exercise.startPlace, exercise.startHeading, 0,
                              exercise.startAirspeed};
  const Wind wind = exercise.wind.value_or(Wind{});
  const Position station = taskStation(exercise).place;
  const double course = trackedCourse(exercise);
  Track track;
  // The end is included: 400 seconds give 401 samples, at 0 to 400.
  for (int pass = 0; pass <= seconds * training::kPassesPerSecond; ++pass) {
    if (pass % training::kPassesPerSecond == 0) {
      track.samples.push_back({pass * training::kSecondsPerPass, aircraft.position,
                               aircraft.heading, aircraft.airspeed, aircraft.turnRate, wind, course,
                               0, false});
      const double off = angularDeviation(aircraft.position, station, course);
      // Six degrees of heading for each degree off course, at most 45: 5 off gives 30, 10 off
      // gives 45. The sine adds a swing of 4 degrees either way, so the flight never settles on
      // the course.
      const double wanted = course - std::clamp(off * 6.0, -45.0, 45.0) +
                            4.0 * std::sin(pass * training::kSecondsPerPass / 20.0);
      // Set once a second and held for the passes until the next sample.
      aircraft.turnRate = std::clamp(angleDifference(wanted, aircraft.heading), -3.0, 3.0);
    }
    // Stepping after sampling makes the first sample the start place.
    training::stepAircraft(aircraft, wind);
  }
  return track;
}

}  // namespace norvane::grading
