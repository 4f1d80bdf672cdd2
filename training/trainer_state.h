// Everything one exercise flight of the trainer keeps between passes: the aircraft, the radios,
// the pilot's switches, the stopwatch and the stick set-up. One plain struct, owned by the runner.
#pragma once

#include <cstdint>

#include "training/flight_world.h"
#include "training/instrument_failures.h"

namespace norvane::training {

// The stopwatch goes round three states with one key: running, stopped, back to zero.
struct Stopwatch {
  bool running = false;
  std::int64_t passes = 0;  // flight passes counted while running
  friend bool operator==(const Stopwatch&, const Stopwatch&) = default;
};

struct StickSetup {
  bool keyboardControl = true;
  bool joystickControl = false;  // with keyboardControl false: joystick, else the yoke
  int centreX = 200;
  int centreY = 200;
  int leverCentre = 200;
  int leverShown = -1;  // the lever reading last applied; the lever acts only when it moves
  friend bool operator==(const StickSetup&, const StickSetup&) = default;
};

// What the instructor set that the world carries on with: a wind change under way (from the
// wind it began at to its goal, over a number of passes) and whether the panel shows the wind
// the other way from the exercise's clearance.
struct GradualWind {
  Wind start;
  Wind goal;
  std::int64_t passes = 0;  // the whole change; 0: none under way
  std::int64_t done = 0;    // passes of it flown
  friend bool operator==(const GradualWind&, const GradualWind&) = default;
};

struct InstructorSettings {
  GradualWind gradualWind;
  bool windDisplayFlipped = false;  // shown where the clearance hid it, or hidden where shown
  friend bool operator==(const InstructorSettings&, const InstructorSettings&) = default;
};

struct TrainerState {
  Aircraft aircraft;
  Wind wind;
  // The exercise flies altitude: the vertical speed keys and stick axis work, and the flight
  // log keeps the altitude.
  bool altitudeFlown = false;
  double obs = 360;  // 1 up to 360
  int selectedStation = 0;
  bool omniOn = false;
  bool mapAircraftOn = false;
  bool mapUsed = false;  // the aircraft was shown on the map at some time
  bool paused = false;
  bool endRequested = false;
  Stopwatch stopwatch;
  StickSetup stick;
  InstrumentFailures failures;
  std::int64_t passes = 0;  // flight passes since the exercise began, pauses left out
  InstructorSettings instructor;
  // Every field, compared by the compiler: the tests hold the flight log's own field list to it.
  friend bool operator==(const TrainerState&, const TrainerState&) = default;
};

// Seconds of flight since the exercise began.
inline double secondsFlown(const TrainerState& state) {
  return static_cast<double>(state.passes) * kSecondsPerPass;
}

}  // namespace norvane::training
