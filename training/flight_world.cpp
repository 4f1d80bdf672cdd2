/*
 * Advances an aircraft by one pass in a single step, scaling its hourly, per-minute and per-second
 * rates to the pass's length.
 */
#include "flight_world.h"

namespace norvane::training {

namespace {

constexpr double kHoursPerPass = kSecondsPerPass / 3600.0;
constexpr double kMinutesPerPass = kSecondsPerPass / 60.0;

}  // namespace

void stepAircraft(Aircraft& aircraft, const Wind& wind) {
  const Position v = grading::groundVelocity(aircraft.heading, aircraft.airspeed, wind);
  aircraft.position.x += v.x * kHoursPerPass;
  aircraft.position.y += v.y * kHoursPerPass;
  // At 500 ft/min a pass adds about 0.083 ft.
  aircraft.altitude += aircraft.verticalSpeed * kMinutesPerPass;
  aircraft.heading =
      grading::normalizeDegrees(aircraft.heading + aircraft.turnRate * kSecondsPerPass);
}

}  // namespace norvane::training
