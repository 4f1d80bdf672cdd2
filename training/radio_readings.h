// What the trainer's radios read from one station: a VOR linear to full scale, a DME, an ADF,
// and an ILS's localizer and glideslope, each with its flag outside its coverage. Each reads
// only what the station sends; pure arithmetic, no drawing.
#pragma once

#include <optional>

#include "grading/exercise.h"
#include "grading/ils_geometry.h"
#include "training/flight_world.h"

namespace norvane::training {

// The VOR needle reaches its stop at this many degrees off the selected course.
inline constexpr double kVorFullScaleDegrees = 10.0;
// Received to the far range close to the course, to the near range over a wider angle.
inline constexpr double kLocalizerFarRangeNm = 18;
inline constexpr double kLocalizerFarRangeDegrees = 10;
inline constexpr double kLocalizerNearRangeNm = 10;
inline constexpr double kLocalizerNearRangeDegrees = 35;
inline constexpr double kGlideslopeRangeNm = 10;
inline constexpr double kGlideslopeRangeDegrees = 8;  // either side of the localizer course
// Received between these shares of the path angle.
inline constexpr double kGlideslopeLowestShare = 0.45;
inline constexpr double kGlideslopeHighestShare = 1.75;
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
// The localizer and the glideslope: `flagged` outside the coverage (the needle then centred).
// The localizer ignores the OBS and has no TO/FROM; behind its antenna there is no back course.
struct LocalizerReading {
  bool flagged = true;
  double degreesOff = 0;  // positive when the course lies to the right
  double deflection = 0;  // -1 (full left) to 1 (full right), pegged beyond full scale
};
LocalizerReading readLocalizer(const Position& aircraft, const grading::Ils& ils);

struct GlideslopeReading {
  bool flagged = true;
  double degreesOff = 0;  // positive when the path lies above
  double deflection = 0;  // -1 (full down) to 1 (full up), pegged beyond full scale
};
GlideslopeReading readGlideslope(const Aircraft& aircraft, const grading::Ils& ils);

// Nautical miles to the station, or nothing without a DME.
std::optional<double> readDme(const Position& aircraft, const grading::Station& station);
// The station's bearing relative to the nose, 0 up to 360; parked without an NDB.
double readAdf(const Aircraft& aircraft, const grading::Station& station);

}  // namespace norvane::training
