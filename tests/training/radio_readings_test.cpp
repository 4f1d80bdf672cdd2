#include "training/radio_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norvane::training {
namespace {

using grading::Station;
using grading::StationKind;

Station stationAt(StationKind kind, Position place = {0, 0}) {
  return Station{"TEST", place, kind};
}

// The aircraft placed on a radial of the station at a distance, in nm.
Position onRadial(double radial, double distance) {
  return grading::moved({0, 0}, radial, distance);
}

struct VorCase {
  const char* what;
  double radial;  // where the aircraft is
  double obs;
  VorFlag flag;
  double deflection;
};

class VorTable : public ::testing::TestWithParam<VorCase> {};

TEST_P(VorTable, NeedleAndFlag) {
  const VorCase& c = GetParam();
  const VorReading r = readVor(onRadial(c.radial, 5), stationAt(StationKind::VorDme), c.obs);
  EXPECT_EQ(r.flag, c.flag) << c.what;
  EXPECT_NEAR(r.deflection, c.deflection, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Trainer, VorTable,
    ::testing::Values(
        // FROM: the course compared with the radial; right when the course lies to the right.
        VorCase{"on the radial outbound", 90, 90, VorFlag::From, 0},
        VorCase{"north of the 090 radial, course to the right", 85, 90, VorFlag::From, 0.5},
        VorCase{"south of it, course to the left", 95, 90, VorFlag::From, -0.5},
        VorCase{"exactly full scale", 80, 90, VorFlag::From, 1},
        VorCase{"beyond full scale the needle is pegged", 60, 90, VorFlag::From, 1},
        VorCase{"pegged left", 130, 90, VorFlag::From, -1},
        // TO: the course compared with the bearing to the station.
        VorCase{"on the 270 radial inbound on 090", 270, 90, VorFlag::To, 0},
        VorCase{"north of the inbound course, course to the right", 275, 90, VorFlag::To, 0.5},
        VorCase{"south of it", 265, 90, VorFlag::To, -0.5},
        VorCase{"linear: 7.5 degrees is three-quarter scale", 277.5, 90, VorFlag::To, 0.75},
        // The flag turns where the course is 90 degrees from the bearing to the station.
        VorCase{"89 degrees off the bearing to the station: TO", 359, 90, VorFlag::To, 1},
        VorCase{"91 degrees off: FROM", 1, 90, VorFlag::From, 1},
        // No seam at north.
        VorCase{"course 360 from radial 355", 355, 360, VorFlag::From, 0.5},
        VorCase{"course 360 from radial 005", 5, 360, VorFlag::From, -0.5},
        VorCase{"course 005 inbound from radial 178", 178, 5, VorFlag::To, -0.7},
        VorCase{"course 355 inbound from radial 182", 182, 355, VorFlag::To, 0.7}));

TEST(TrainerVor, ShowsOffWithoutAVorAndTheNeedleCentred) {
  const VorReading r = readVor(onRadial(45, 3), stationAt(StationKind::Ndb), 45);
  EXPECT_EQ(r.flag, VorFlag::Off);
  EXPECT_EQ(r.deflection, 0);
}

TEST(TrainerRadios, EachShowsOnlyWhatTheStationSends) {
  const Aircraft aircraft{onRadial(180, 4), 90, 0, 90};
  // South of the station heading east: the station lies to the left, 270 relative.
  const Station ndb = stationAt(StationKind::Ndb);
  EXPECT_NEAR(readAdf(aircraft, ndb), 270, 1e-9);
  EXPECT_FALSE(readDme(aircraft.position, ndb));

  const Station vor = stationAt(StationKind::VorDme);
  EXPECT_EQ(readAdf(aircraft, vor), kAdfParkedBearing) << "no NDB: the needle rests at 090";
  ASSERT_TRUE(readDme(aircraft.position, vor));
  EXPECT_NEAR(*readDme(aircraft.position, vor), 4, 1e-9);

  const Station both = stationAt(StationKind::VorDmeNdb);
  EXPECT_NEAR(readAdf(aircraft, both), 270, 1e-9);
  EXPECT_TRUE(readDme(aircraft.position, both));
  EXPECT_NE(readVor(aircraft.position, both, 360).flag, VorFlag::Off);
}

// Runway 36: the threshold at the origin, landing north, 6,000 ft long.
const grading::Ils kIls{{0, 0}, 360, 6000, 3.0, 0};

// `right` degrees right of the course (looking north) and `distance` nm from an antenna.
Position offAntenna(Position antenna, double right, double distance) {
  return grading::moved(antenna, 180 - right, distance);
}

Position fromLocalizer(double right, double distance) {
  return offAntenna(grading::localizerAntenna(kIls), right, distance);
}

// At `place`, the altitude that lies `elevation` degrees above the glideslope antenna.
Aircraft atElevation(Position place, double elevation) {
  Aircraft aircraft{place, 360, 0, 90};
  aircraft.altitude = std::tan(elevation * std::numbers::pi / 180) *
                      grading::distanceBetween(place, grading::glideslopeAntenna(kIls)) *
                      grading::kFeetPerNm;
  return aircraft;
}

Aircraft onCentreline(double distanceFromGlideslope, double elevation) {
  return atElevation(offAntenna(grading::glideslopeAntenna(kIls), 0, distanceFromGlideslope),
                     elevation);
}

struct IlsCase {
  const char* what;
  Aircraft aircraft;
  bool flagged;
  double deflection;
};

class LocalizerTable : public ::testing::TestWithParam<IlsCase> {};

TEST_P(LocalizerTable, NeedleAndFlag) {
  const IlsCase& c = GetParam();
  const LocalizerReading r = readLocalizer(c.aircraft.position, kIls);
  EXPECT_EQ(r.flagged, c.flagged) << c.what;
  EXPECT_NEAR(r.deflection, c.deflection, 1e-6) << c.what;
}

Aircraft at(Position place) {
  return Aircraft{place, 360, 0, 90};
}

INSTANTIATE_TEST_SUITE_P(
    Trainer, LocalizerTable,
    ::testing::Values(
        IlsCase{"on course", at(fromLocalizer(0, 8)), false, 0},
        // Right of the course the course lies to the left: the needle goes left.
        IlsCase{"half scale right of course", at(fromLocalizer(1.25, 8)), false, -0.5},
        IlsCase{"three-quarter scale left", at(fromLocalizer(-1.875, 8)), false, 0.75},
        IlsCase{"full scale left at 2.5 degrees", at(fromLocalizer(-2.5, 8)), false, 1},
        IlsCase{"pegged beyond full scale", at(fromLocalizer(6, 8)), false, -1},
        IlsCase{"inside 10 degrees at 17.9 nm", at(fromLocalizer(9.9, 17.9)), false, -1},
        IlsCase{"outside 10 degrees at 17.9 nm", at(fromLocalizer(10.1, 17.9)), true, 0},
        IlsCase{"beyond 18 nm on course", at(fromLocalizer(0, 18.1)), true, 0},
        IlsCase{"inside 35 degrees at 9.9 nm", at(fromLocalizer(-34.9, 9.9)), false, 1},
        IlsCase{"outside 35 degrees at 9.9 nm", at(fromLocalizer(-35.1, 9.9)), true, 0},
        IlsCase{"20 degrees off beyond 10 nm", at(fromLocalizer(20, 10.1)), true, 0},
        IlsCase{"behind the antenna: no back course", at(fromLocalizer(180, 5)), true, 0},
        IlsCase{"abeam the antenna", at(fromLocalizer(90, 2)), true, 0}));

class GlideslopeTable : public ::testing::TestWithParam<IlsCase> {};

TEST_P(GlideslopeTable, NeedleAndFlag) {
  const IlsCase& c = GetParam();
  const GlideslopeReading r = readGlideslope(c.aircraft, kIls);
  EXPECT_EQ(r.flagged, c.flagged) << c.what;
  EXPECT_NEAR(r.deflection, c.deflection, 1e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Trainer, GlideslopeTable,
    ::testing::Values(
        IlsCase{"on the path", onCentreline(5, 3), false, 0},
        // Below the path the path lies above: the needle goes up.
        IlsCase{"half scale low", onCentreline(5, 2.65), false, 0.5},
        IlsCase{"full scale high at 0.7 degrees", onCentreline(5, 3.7), false, -1},
        IlsCase{"pegged low, still received", onCentreline(5, 1.4), false, 1},
        IlsCase{"below 0.45 of the path angle", onCentreline(5, 1.3), true, 0},
        IlsCase{"pegged high, still received", onCentreline(5, 5.2), false, -1},
        IlsCase{"above 1.75 of the path angle", onCentreline(5, 5.3), true, 0},
        IlsCase{"on the path at 9.9 nm", onCentreline(9.9, 3), false, 0},
        IlsCase{"on the path beyond 10 nm", onCentreline(10.1, 3), true, 0},
        IlsCase{"7.9 degrees off the localizer course", atElevation(fromLocalizer(7.9, 5), 3),
                false, 0},
        IlsCase{"8.1 degrees off it", atElevation(fromLocalizer(-8.1, 5), 3), true, 0},
        IlsCase{"past the antenna over the runway", atElevation({0, 0.5}, 3), true, 0}));

TEST(TrainerIls, ThePathCrossesTheThresholdAtAboutFiftyFeet) {
  Aircraft overThreshold = at(kIls.threshold);
  overThreshold.altitude = 50;
  const GlideslopeReading r = readGlideslope(overThreshold, kIls);
  EXPECT_FALSE(r.flagged);
  EXPECT_LT(std::fabs(r.deflection), 0.25) << r.degreesOff;
}

TEST(TrainerIls, NeitherReceiverTakesTheObsNorShowsToOrFrom) {
  // The localizer and glideslope read from the runway alone; a VOR at the same place still
  // follows its OBS and shows TO or FROM.
  const Position place = fromLocalizer(1.25, 8);
  const LocalizerReading localizer = readLocalizer(place, kIls);
  EXPECT_NEAR(localizer.deflection, -0.5, 1e-6);
  const Station vor = stationAt(StationKind::VorDme, grading::localizerAntenna(kIls));
  EXPECT_NE(readVor(place, vor, 360).deflection, readVor(place, vor, 10).deflection);
}

TEST(TrainerWorld, AHundredPassesAreAFlightSecondInTheWind) {
  // 90 knots north into a 30-knot headwind: 60 knots over the ground, 1/60 nm in a second.
  Aircraft aircraft{{0, 0}, 360, 3, 90};
  const Wind wind{360, 30};
  for (int i = 0; i < kPassesPerSecond; ++i)
    stepAircraft(aircraft, wind);
  EXPECT_NEAR(aircraft.position.y, 60.0 / 3600, 1e-4);
  EXPECT_NEAR(aircraft.heading, 3, 1e-9) << "standard rate for a second, past north";
}

TEST(TrainerWorld, FiveHundredFeetAMinuteForAMinuteLosesFiveHundredFeet) {
  Aircraft aircraft;
  aircraft.altitude = 3000;
  aircraft.verticalSpeed = -500;
  for (int i = 0; i < 60 * kPassesPerSecond; ++i)
    stepAircraft(aircraft, {});
  EXPECT_NEAR(aircraft.altitude, 2500, 1e-6);
}

TEST(TrainerWorld, AThreeDegreePathAtNinetyKnotsNeedsAbout480FeetAMinute) {
  // Flown for a minute in still air at the descent rate the path asks, the aircraft loses what
  // the path loses over the distance flown.
  const double feetPerNm = std::tan(3.0 * std::numbers::pi / 180) * grading::kFeetPerNm;
  const double rate = feetPerNm * 90 / 60;
  EXPECT_NEAR(rate, 480, 5) << "about 5.3 times the groundspeed";
  Aircraft aircraft{{0, 0}, 360, 0, 90};
  aircraft.altitude = 2000;
  aircraft.verticalSpeed = -rate;
  for (int i = 0; i < 60 * kPassesPerSecond; ++i)
    stepAircraft(aircraft, {});
  EXPECT_NEAR(2000 - aircraft.altitude, aircraft.position.y * feetPerNm, 1e-6);
}

}  // namespace
}  // namespace norvane::training
