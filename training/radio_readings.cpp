/*
 * Works out what each radio shows from the aircraft's position and one station or ILS. Every
 * function first checks that the signal is sent, or for the localizer that it is received, and
 * otherwise returns its no-signal value. The needle readings then turn an angle off course or path
 * into a deflection clamped to -1 to 1. Nothing is kept between calls.
 */
#include "radio_readings.h"

#include <algorithm>
#include <cmath>

namespace norvane::training {

VorReading readVor(const Position& aircraft, const grading::Station& station, double obs) {
  if (!station.sendsVor()) return {};
  const double bearingTo = grading::bearingTo(aircraft, station.place);
  // With the OBS at 90 and the station bearing 95, the flag is TO and the course lies 5 degrees
  // right, a deflection of 0.5.
  const double courseToBearing = grading::angleDifference(bearingTo, obs);
  VorReading reading;
  if (std::fabs(courseToBearing) <= 90.0) {
    reading.flag = VorFlag::To;
    reading.degreesOff = courseToBearing;
  } else {
    // On the FROM side the needle compares the course with the radial the aircraft is on.
    reading.flag = VorFlag::From;
    // The arguments swap sides here to keep right positive. With the OBS at 90 and a bearing of
    // 275 the aircraft is on radial 95, so the course lies 5 degrees left.
    reading.degreesOff = grading::angleDifference(obs, bearingTo + 180.0);
  }
  reading.deflection = std::clamp(reading.degreesOff / kVorFullScaleDegrees, -1.0, 1.0);
  return reading;
}

LocalizerReading readLocalizer(const Position& aircraft, const grading::Ils& ils) {
  const grading::LocalizerGeometry where = grading::localizerGeometry(ils, aircraft);
  const double off = std::fabs(where.degreesRight);
  // At 20 degrees off the course, 8 nm is received through the wider sector but 12 nm is not.
  const bool received =
      (where.distanceNm <= kLocalizerFarRangeNm && off <= kLocalizerFarRangeDegrees) ||
      (where.distanceNm <= kLocalizerNearRangeNm && off <= kLocalizerNearRangeDegrees);
  if (!received) return {};
  // An aircraft right of the course has the course on its left, hence the change of sign.
  const double degreesOff = -where.degreesRight;
  return {false, degreesOff,
          std::clamp(degreesOff / grading::kLocalizerFullScaleDegrees, -1.0, 1.0)};
}

GlideslopeReading readGlideslope(const Aircraft& aircraft, const grading::Ils& ils) {
  if (!ils.glideslope) return {};
  const grading::GlideslopeGeometry where =
      grading::glideslopeGeometry(ils, aircraft.position, aircraft.altitude);
  const double sideways =
      std::fabs(grading::localizerGeometry(ils, aircraft.position).degreesRight);
  // For a 3 degree path the signal is received between 1.35 and 5.25 degrees of elevation.
  const bool received = where.shortOfAntenna && where.distanceNm <= kGlideslopeRangeNm &&
                        sideways <= kGlideslopeRangeDegrees &&
                        where.elevationDegrees >= kGlideslopeLowestShare * ils.glidePathDegrees &&
                        where.elevationDegrees <= kGlideslopeHighestShare * ils.glidePathDegrees;
  if (!received) return {};
  const double degreesOff = ils.glidePathDegrees - where.elevationDegrees;
  return {false, degreesOff,
          std::clamp(degreesOff / grading::kGlideslopeFullScaleDegrees, -1.0, 1.0)};
}

std::optional<double> readDme(const Position& aircraft, const grading::Station& station) {
  // An empty result keeps a missing DME distinct from a distance of zero.
  if (!station.sendsDme()) return std::nullopt;
  return grading::distanceBetween(aircraft, station.place);
}

double readAdf(const Aircraft& aircraft, const grading::Station& station) {
  if (!station.sendsNdb()) return kAdfParkedBearing;
  // A station bearing 30 with the heading at 350 gives -320, normalized to 40 degrees right of the
  // nose.
  return grading::normalizeDegrees(grading::bearingTo(aircraft.position, station.place) -
                                   aircraft.heading);
}

}  // namespace norvane::training
