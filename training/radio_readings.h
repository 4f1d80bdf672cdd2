// What the trainer's radios read from one station: a VOR linear to full scale, a DME, an ADF.
// Each reads only what the station sends; pure arithmetic, no drawing.
#pragma once

#include <optional>

#include "grading/exercise.h"
#include "training/flight_world.h"

namespace norvane::training {

// The VOR needle reaches its stop at this many degrees off the selected course.
inline constexpr double kVorFullScaleDegrees = 10.0;
// Where the ADF needle rests without a signal: the right wing tip.
inline constexpr double kAdfParkedBearing = 90.0;

enum class VorFlag { Off, To, From };

struct VorReading {
  VorFlag flag = VorFlag::Off;
  double degreesOff = 0;  // from the selected course, positive when the course lies to the right
  double deflection = 0;  // the needle, -1 (full left) to 1 (full right), pegged beyond full scale
};

// TO while the selected course lies within 90 degrees of the bearing to the station.
VorReading readVor(const Position& aircraft, const grading::Station& station, double obs);
// Nautical miles to the station, or nothing without a DME.
std::optional<double> readDme(const Position& aircraft, const grading::Station& station);
// The station's bearing relative to the nose, 0 up to 360; parked without an NDB.
double readAdf(const Aircraft& aircraft, const grading::Station& station);

}  // namespace norvane::training
