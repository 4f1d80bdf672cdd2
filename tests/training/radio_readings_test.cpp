#include "training/radio_readings.h"

#include <gtest/gtest.h>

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

TEST(TrainerWorld, AHundredPassesAreAFlightSecondInTheWind) {
  // 90 knots north into a 30-knot headwind: 60 knots over the ground, 1/60 nm in a second.
  Aircraft aircraft{{0, 0}, 360, 3, 90};
  const Wind wind{360, 30};
  for (int i = 0; i < kPassesPerSecond; ++i)
    stepAircraft(aircraft, wind);
  EXPECT_NEAR(aircraft.position.y, 60.0 / 3600, 1e-4);
  EXPECT_NEAR(aircraft.heading, 3, 1e-9) << "standard rate for a second, past north";
}

}  // namespace
}  // namespace norvane::training
