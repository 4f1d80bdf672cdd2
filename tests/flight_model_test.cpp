/*
 * Checks what one pass of the simulation does to the aircraft and the radio readings. The
 * table-driven test sets the start values, lets a case change a few of them, runs the flight,
 * relative bearing and navigation updates in that order on the one shared state, and hands it to
 * the case's check. Map x grows to the right and y downwards, and the aircraft starts at 50, 0
 * with the station at the origin. The other tests cover an adapter's aspect ratio, an edition
 * without wind, the pilot's heading and the start values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flight/flight_model.h"
#include "sim/pilot_heading.h"
#include "sim/start_values.h"
#include "sim/state.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;

struct ModelCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::function<void(SimulationState&)> arrange;
  std::function<void(const SimulationState&)> check;
};

class FlightModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(FlightModel, OnePass) {
  HeadlessRun h;
  setStartValues(h.run);
  // After the start values, which would otherwise overwrite what the case arranges.
  GetParam().arrange(h.run.state);
  // The aircraft moves first, so the bearing and the navigation readings belong to the new
  // position. A case that sets a thrust is checked against the place after the move.
  updateFlight(h.run);
  updateRelativeBearing(h.run);
  updateNav(h.run);
  GetParam().check(h.run.state);
}

void noChange(SimulationState&) {}

const ModelCase kModelCases[] = {
    {"StartIsFromRadial90Centred", noChange,
     [](const SimulationState& s) {
       EXPECT_DOUBLE_EQ(s.radio.stationDistance, 50);
       EXPECT_DOUBLE_EQ(s.radio.radial, 90);
       EXPECT_DOUBLE_EQ(s.radio.relativeBearing, 0);
       EXPECT_DOUBLE_EQ(s.radio.cdiAngle, 1620);
       EXPECT_EQ(s.radio.navFlag, NavFlag::From);
       EXPECT_DOUBLE_EQ(s.aircraft.aircraftX, 50);
     }},
    {"SmallThrustMovesRight", [](SimulationState& s) { s.aircraft.thrust = 0.01; },
     [](const SimulationState& s) {
       // The start heading 270 gives the screen angle 360, which is to the right, so the whole
       // thrust goes into x.
       EXPECT_NEAR(s.aircraft.aircraftX, 50.01, 1e-12);
       EXPECT_NEAR(s.aircraft.aircraftY, 0, 1e-9);
     }},
    {"Heading04FliesStraightDown",
     [](SimulationState& s) {
       // The heading is rounded to whole degrees for the motion: 0.4 becomes 0, screen angle 90,
       // and the thrust of 1 goes wholly into y.
       s.aircraft.heading = 0.4;
       s.aircraft.thrust = 1;
     },
     [](const SimulationState& s) {
       EXPECT_NEAR(s.aircraft.aircraftX, 50, 1e-9);
       EXPECT_NEAR(s.aircraft.aircraftY, 1, 1e-9);
     }},
    {"Heading05RoundsToOneDegree",
     [](SimulationState& s) {
       // A half rounds up to 1 here, not to the even 0.
       s.aircraft.heading = 0.5;
       s.aircraft.thrust = 1;
     },
     // Screen angle 91: cos 91 = -0.0174524, sin 91 = 0.9998477.
     [](const SimulationState& s) {
       EXPECT_NEAR(s.aircraft.aircraftX, 49.9825476, 1e-7);
       EXPECT_NEAR(s.aircraft.aircraftY, 0.9998477, 1e-7);
     }},
    {"WindWithoutThrustDoesNotDrift",
     [](SimulationState& s) {
       s.wind.windSpeed = 0.05;
       s.wind.windDirection = 90;
     },
     [](const SimulationState& s) {
       // Drift applies only to an aircraft with thrust, so wind alone leaves it in place.
       EXPECT_DOUBLE_EQ(s.aircraft.aircraftX, 50);
       EXPECT_DOUBLE_EQ(s.aircraft.aircraftY, 0);
     }},
    {"WindDriftsAnAircraftMovingBackwards",
     [](SimulationState& s) {
       s.wind.windSpeed = 0.05;
       s.wind.windDirection = 90;  // from the east: drifts to the west, left on the map
       // Any thrust but zero lets the wind act, a negative one too. At heading 270 it moves the
       // aircraft 0.01 to the left and the wind adds 0.05, which gives 49.94.
       s.aircraft.thrust = -0.01;
     },
     [](const SimulationState& s) { EXPECT_NEAR(s.aircraft.aircraftX, 50 - 0.05 - 0.01, 1e-9); }},
    {"HeadingPast360WrapsOnce",
     [](SimulationState& s) {
       // 359.95 + 0.1 is 360.05, and one turn is taken off. Only a value above 360 wraps; 360
       // itself is kept, as the case Heading360Stays shows.
       s.aircraft.heading = 359.95;
       s.aircraft.turnRate = 0.1;
     },
     [](const SimulationState& s) { EXPECT_NEAR(s.aircraft.heading, 0.05, 1e-9); }},
    {"HeadingBelow0WrapsOnce",
     [](SimulationState& s) {
       // 0 - 0.1 is below 0, so one turn is added: 359.9.
       s.aircraft.heading = 0;
       s.aircraft.turnRate = -0.1;
     },
     [](const SimulationState& s) { EXPECT_NEAR(s.aircraft.heading, 359.9, 1e-9); }},
    {"Heading360Stays", [](SimulationState& s) { s.aircraft.heading = 360; },
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.aircraft.heading, 360); }},
    {"Distance20IsNavAndKeepsTheNeedle",
     [](SimulationState& s) {
       s.aircraft.aircraftX = 20;
       // A value set beforehand shows whether the needle was left alone: at a distance of exactly
       // 20 only the flag changes.
       s.radio.cdiAngle = 1234;
     },
     [](const SimulationState& s) {
       EXPECT_EQ(s.radio.navFlag, NavFlag::Nav);
       EXPECT_DOUBLE_EQ(s.radio.cdiAngle, 1234);
     }},
    {"Obs100OnRadial90IsFrom1530", [](SimulationState& s) { s.radio.obs = 100; },
     [](const SimulationState& s) {
       EXPECT_EQ(s.radio.navFlag, NavFlag::From);
       // 10 degrees of OBS away from the radial move the angle by 90 from the centred 1620, so 9
       // for each degree.
       EXPECT_DOUBLE_EQ(s.radio.cdiAngle, 1530);
     }},
    {"Obs270OnRadial90IsTo1620", [](SimulationState& s) { s.radio.obs = 270; },
     [](const SimulationState& s) {
       // 270 is the reciprocal of radial 90: the needle stays centred and only the flag turns to
       // To.
       EXPECT_EQ(s.radio.navFlag, NavFlag::To);
       EXPECT_DOUBLE_EQ(s.radio.cdiAngle, 1620);
     }},
    {"Obs120OnRadial90LeavesNeedleAndFlag",
     [](SimulationState& s) {
       // 30 degrees off the radial is neither From nor To, so the needle and the flag keep their
       // earlier values. Both are preset to something the start would not give.
       s.radio.obs = 120;
       s.radio.cdiAngle = 777;
       s.radio.navFlag = NavFlag::To;
     },
     [](const SimulationState& s) {
       EXPECT_EQ(s.radio.navFlag, NavFlag::To);
       EXPECT_DOUBLE_EQ(s.radio.cdiAngle, 777);
     }},
    {"Obs20OnRadial200IsToMinus1620",
     [](SimulationState& s) {
       // Radial 200: below and a little left of the station.
       s.aircraft.aircraftX = -100 * std::sin(20 * 0.01745329251943);
       // The factor turns degrees into radians. Radial 200 is 20 degrees past south, so x is about
       // -34 and y, which grows downwards, about 94.
       s.aircraft.aircraftY = 100 * std::cos(20 * 0.01745329251943);
       s.radio.obs = 20;
     },
     [](const SimulationState& s) {
       EXPECT_NEAR(s.radio.radial, 200, 1e-9);
       EXPECT_EQ(s.radio.navFlag, NavFlag::To);
       EXPECT_NEAR(s.radio.cdiAngle, -1620, 1e-6);
     }},
    {"RadialJustRightOfNorthIsAbove360",
     [](SimulationState& s) {
       // About 0.87 to the right and 100 up, half a degree past north. The radial is not brought
       // back below 360, so code that compares radials must expect values above it.
       s.aircraft.aircraftX = 100 * std::tan(0.5 * 0.01745329251943);
       s.aircraft.aircraftY = -100;
     },
     [](const SimulationState& s) { EXPECT_NEAR(s.radio.radial, 360.5, 1e-9); }},
    {"StraightBelowTheStationIsRadial180",
     [](SimulationState& s) {
       // With x exactly 0 the slope y / x cannot be formed, yet the radial must come out exact,
       // here and straight above.
       s.aircraft.aircraftX = 0;
       s.aircraft.aircraftY = 100;
     },
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.radio.radial, 180); }},
    {"StraightAboveTheStationIsRadial360",
     [](SimulationState& s) {
       s.aircraft.aircraftX = 0;
       s.aircraft.aircraftY = -100;
     },
     [](const SimulationState& s) { EXPECT_DOUBLE_EQ(s.radio.radial, 360); }},
    {"Mark2WithNdb2IsBelowIt",
     [](SimulationState& s) {
       s.radio.selectedNdb = 2;
       s.aircraft.aircraftX = 400;
       s.aircraft.aircraftY = 40;
     },
     [](const SimulationState& s) {
       // The distance is measured to the selected NDB, not to the origin: NDB 2 lies at 400, -100,
       // which is 140 straight above the aircraft.
       EXPECT_DOUBLE_EQ(s.radio.stationDistance, 140);
       EXPECT_DOUBLE_EQ(s.radio.radial, 180);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlightModel, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlightModelEga, VerticalMotionIsScaledByTheAspectRatio) {
  HeadlessRun h(Adapter::Ega);
  setStartValues(h.run);
  h.run.state.aircraft.heading = 0;
  h.run.state.aircraft.thrust = 1;
  updateFlight(h.run);
  // The same heading and thrust give a y of 1 in Heading04FliesStraightDown; here the step is
  // scaled to 0.775.
  EXPECT_NEAR(h.run.state.aircraft.aircraftY, 0.775, 1e-12);
}

TEST(FlightModelInteractive, NoWindDriftInTheEditionWithoutWind) {
  HeadlessRun h(Adapter::Vga, simEdition());
  setStartValues(h.run);
  h.run.state.wind.windSpeed = 0.05;
  // The thrust is needed, since without it there would be no drift in an edition with wind either.
  h.run.state.aircraft.thrust = 0.01;
  updateFlight(h.run);
  EXPECT_NEAR(h.run.state.aircraft.aircraftX, 50.01, 1e-12);
}

// The state's heading against what the card reads under the lubber line, north 0.
TEST(PilotHeading, ReadsTheStateHeading180DegreesAwayWithinOneTurn) {
  struct Reading {
    double state, pilot;
  };
  // The pilot's heading is the state's less 180, brought into 0 up to but not including 360: -10
  // gives -190 and so 170, and 900 gives 720 and so 0.
  for (const Reading r : {Reading{270, 90}, Reading{90, 270}, Reading{180, 0}, Reading{0, 180},
                          Reading{360, 180}, Reading{179.5, 359.5}, Reading{180.25, 0.25},
                          // A recalled mark can hold any value.
                          Reading{-10, 170}, Reading{900, 0}, Reading{-900, 0},
                          // One step of the real below -180: the remainder rounds to a turn.
                          Reading{-180.00000000000003, 0}}) {
    EXPECT_NEAR(pilotHeading(r.state), r.pilot, 1e-9) << r.state;
    // A negative zero would pass the comparison above, so its sign is checked separately.
    EXPECT_FALSE(std::signbit(pilotHeading(r.state))) << r.state;
  }
}

TEST(StartValues, MysteryNdbAndMarks) {
  HeadlessRun h;
  setStartValues(h.run);
  const SimulationState& s = h.run.state;
  EXPECT_DOUBLE_EQ(s.radio.ndbX[3], -500);
  EXPECT_DOUBLE_EQ(s.radio.ndbY[3], -144);
  EXPECT_DOUBLE_EQ(s.di.diCardHeading, 270);
  for (int k = 1; k <= 8; ++k) {
    const Mark& m = s.marks[k];
    // Mark 2 is the exception, at 400, 40 with heading 90, the place the case
    // Mark2WithNdb2IsBelowIt uses. The others repeat the aircraft's own start.
    const bool second = k == 2;
    EXPECT_DOUBLE_EQ(m.heading, second ? 90 : 270) << k;
    EXPECT_DOUBLE_EQ(m.x, second ? 400 : 50) << k;
    EXPECT_DOUBLE_EQ(m.y, second ? 40 : 0) << k;
    EXPECT_DOUBLE_EQ(m.obs, 90) << k;
    EXPECT_DOUBLE_EQ(m.windDirection, 360) << k;
  }
}

}  // namespace
}  // namespace norvane
