#include "flight_model.h"

#include <cmath>

#include "sim/degree_tables.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// The direction from the station to the aircraft, clockwise from the top of the map.
double radialFrom(double sx, double sy, double ax, double ay, double dx, double dy) {
  if (dx > 0) {
    const double t = std::fabs(std::atan(dy / dx)) * kRadiansToDegrees;
    if (sx < ax) return sy > ay ? 90 - t : 90 + t;
    return sy > ay ? 270 + t : 270 - t;
  }
  // Straight above or below the station: below is radial 180, not 0.
  return sy < ay ? 180 : 0;
}

}  // namespace

void updateFlight(Run& run) {
  AircraftState& aircraft = run.state.aircraft;
  RadioState& radio = run.state.radio;
  const double aspect = run.display.aspectRatio;

  // Radial and distance from the position at the start of the pass.
  const double sx = radio.ndbX[radio.selectedNdb];
  const double sy = radio.ndbY[radio.selectedNdb];
  const double dy = std::fabs(aircraft.aircraftY - sy);
  const double dx = std::fabs(aircraft.aircraftX - sx);
  radio.stationDistance = std::sqrt(dx * dx + dy * dy);
  radio.radial = radialFrom(sx, sy, aircraft.aircraftX, aircraft.aircraftY, dx, dy);
  if (radio.radial < 1) radio.radial += 360;

  // The aircraft flies in whole-degree directions.
  const double a = (std::round(aircraft.heading) + 90) * kDegreesToRadians;
  const double stepX = std::cos(a) * aircraft.thrust;
  const double stepY = std::sin(a) * aircraft.thrust * aspect;
  // Wind drifts only an aircraft that moves.
  if (run.edition.hasWind && aircraft.thrust != 0) {
    const double w = (std::round(run.state.wind.windDirection) + 90) * kDegreesToRadians;
    aircraft.aircraftX += std::cos(w) * run.state.wind.windSpeed;
    aircraft.aircraftY += std::sin(w) * run.state.wind.windSpeed * aspect;
  }
  aircraft.aircraftX += stepX;
  aircraft.aircraftY += stepY;

  aircraft.heading += aircraft.turnRate;
  if (aircraft.heading < 0) aircraft.heading += 360;
  if (aircraft.heading > 360) aircraft.heading -= 360;
}

void updateRelativeBearing(Run& run) {
  RadioState& radio = run.state.radio;
  double bearing = radio.radial - run.state.aircraft.heading - 180;
  if (bearing < 0) bearing += 360;
  if (bearing > 360) bearing -= 360;
  radio.relativeBearing = bearing;
}

void updateNav(Run& run) {
  RadioState& radio = run.state.radio;
  if (radio.stationDistance <= 20) {
    radio.navFlag = NavFlag::Nav;
    return;
  }
  const double c = radio.obs == 0 ? 360 : radio.obs;
  const double radial = radio.radial;
  // Both windows are 11 degrees either side; outside them needle and flag stand still.
  if (radial - 11 <= c && c <= radial + 11) {
    radio.cdiAngle = (radial - c + 180) * 9;
    radio.navFlag = NavFlag::From;
  }
  double lo = radial + 180 - 11;
  double hi = radial + 180 + 11;
  if (lo > 360) lo -= 360;
  if (hi > 360) hi -= 360;
  if (lo <= c && c <= hi) {
    radio.cdiAngle = (c - radial) * 9;
    radio.navFlag = NavFlag::To;
  }
}

void runFlightModel(Run& run) {
  updateFlight(run);
  updateRelativeBearing(run);
  updateNav(run);
}

}  // namespace norvane
