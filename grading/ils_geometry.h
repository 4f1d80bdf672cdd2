// Where the aircraft lies against an ILS: its angle off the final approach course seen from the
// localizer antenna beyond the runway's far end, and its elevation angle seen from the
// glideslope antenna beside the touchdown zone. The receivers read their needles from these and
// the grading measures its deviations by them, so both see one runway.
#pragma once

#include <vector>

#include "grading/geometry.h"

namespace norvane::grading {

inline constexpr double kFeetPerNm = 6076.12;
// The glideslope antenna stands this far past the threshold, so a 3-degree path crosses the
// threshold at about 50 ft.
inline constexpr double kGlideslopeSetbackFeet = 1000;
// The localizer antenna stands this far beyond the runway's far end.
inline constexpr double kLocalizerBeyondRunwayFeet = 1000;
// A localizer is four times as sensitive as a VOR: a 5-degree course width.
inline constexpr double kLocalizerFullScaleDegrees = 2.5;
inline constexpr double kGlideslopeFullScaleDegrees = 0.7;

struct Ils {
  Position threshold;
  double course = 360;  // the final approach course, degrees true: the direction of landing
  double runwayLengthFeet = 6000;
  double glidePathDegrees = 3.0;
  double thresholdElevationFeet = 0;
  bool glideslope = true;  // false: a localizer alone
  friend bool operator==(const Ils&, const Ils&) = default;
};

// The runway drawn to scale: its four corners and back to the first.
inline constexpr double kRunwayWidthFeet = 150;
std::vector<Position> runwayOutline(const Ils& ils);

Position localizerAntenna(const Ils& ils);
Position glideslopeAntenna(const Ils& ils);

// Seen from the localizer antenna: `degreesRight` of the course line extended back along the
// approach, in (-180, 180] (beyond 90 either way the aircraft is behind the antenna), and the
// distance to the antenna.
struct LocalizerGeometry {
  double degreesRight = 0;
  double distanceNm = 0;
};
LocalizerGeometry localizerGeometry(const Ils& ils, Position aircraft);

// Seen from the glideslope antenna: the elevation angle of the aircraft above the threshold's
// elevation, the ground distance to the antenna, and whether the aircraft is still short of it
// on the approach side.
struct GlideslopeGeometry {
  double elevationDegrees = 0;
  double distanceNm = 0;
  bool shortOfAntenna = false;
};
GlideslopeGeometry glideslopeGeometry(const Ils& ils, Position aircraft, double altitudeFeet);

}  // namespace norvane::grading
