// What the runner records of a flight for the grading: one sample a pass or one a flight second
// (the grading interpolates between samples, so either spacing gives the same result within a
// few hundredths of a mile), and the pilot's answers.
#pragma once

#include <algorithm>
#include <vector>

#include "grading/geometry.h"
#include "grading/instructor_change.h"
#include "grading/instrument_failures.h"

namespace norvane::grading {

struct TrackSample {
  double time = 0;  // flight seconds since the exercise began
  Position position;
  double heading = 0;       // degrees true
  double airspeed = 0;      // knots
  double turnRate = 0;      // degrees a second, positive to the right
  Wind wind;                // the wind blowing then
  double obs = 0;           // the course selected on the VOR
  int selectedStation = 0;  // index into Exercise::stations
  bool mapAircraftShown = false;
  double altitude = 0;         // feet; 0 where altitude is not flown
  double verticalSpeed = 0;    // feet a minute
  FailedInstruments failed{};  // the instruments failed then
};

// ENTER where the exercise asks a question: in orientation the radial (the OBS then), in time
// and distance the minutes to the station the pilot entered. The first answer is the one graded.
struct Answer {
  double time = 0;
  double value = 0;
};

struct Track {
  std::vector<TrackSample> samples;  // in time order
  std::vector<Answer> answers;       // in time order
  // Every change the instructor made, in time order. Any at all marks the attempt as changed
  // by the instructor: the book's progress leaves it out.
  std::vector<InstructorChange> instructorChanges;
  std::vector<FailureChange> failureChanges;  // in time order
  std::vector<double> failureReports;         // the pilot's reports of a failure, in time order
};

// Whether the instructor changed anything in the flight: the wind, the aircraft's place, an
// instrument by the failure keys (the failures an exercise schedules are its own).
inline bool changedByInstructor(const Track& track) {
  return !track.instructorChanges.empty() ||
         std::any_of(track.failureChanges.begin(), track.failureChanges.end(),
                     [](const FailureChange& change) { return change.byInstructor; });
}

}  // namespace norvane::grading
