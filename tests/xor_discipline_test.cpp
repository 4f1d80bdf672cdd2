// The strongest single check of the instruments: a long random flight, then every moving shape
// taken off by drawing it once more. Any pixel left over outside the text windows is a shape
// that was not drawn and erased in exact pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "commands/ndb_selection.h"
#include "display/message_line.h"
#include "flight/flight_model.h"
#include "instruments/heading_indicator.h"
#include "instruments/map_aircraft.h"
#include "platform/real48.h"
#include "recording/instrument_steps.h"
#include "sim/state.h"
#include "tests/support/flight_screen_fixture.h"

namespace norvane {
namespace {

using test_support::FlightScreen;

// The instrument steps of a main-loop pass, the program's own list; the model's values are set
// by the test itself.
void drawInstruments(norvane::Run& run) {
  drawInstrumentsBeforeModel(run);
  drawInstrumentsAfterModel(run);
}

struct FlightCase {
  Adapter adapter;
  bool interactive;
  unsigned seed;
};

// Sets the state between the instrument calls as the commands, the model, a mark recall or a
// replay could, and presses the switch commands now and then.
class RandomPilot {
 public:
  RandomPilot(norvane::Run& run, unsigned seed) : run_(run), random_(seed) {}

  void flyPass() {
    commands();
    model();
    drawInstruments(run_);
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double between(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }

  // Station rings are redrawn over whatever lies under them, the outline included, so the pilot
  // selects another NDB only with the aircraft clear of them, as the program's lessons do.
  bool clearOfStations() const {
    const MapAircraftMemory& shown = run_.state.mapAircraft;
    for (int ndb : {1, 2}) {
      const ScreenPoint s = stationOnMap(run_, ndb);
      const double distance = std::hypot(shown.mapAircraftX + run_.panel.mapCentreX - s.x,
                                         shown.mapAircraftY + run_.panel.mapCentreY - s.y);
      if (distance < 45) return false;
    }
    return true;
  }

  // At most one command a pass, as the command step carries out.
  void commands() {
    SimulationState& s = run_.state;
    const Edition& edition = run_.edition;
    switch (std::uniform_int_distribution<int>(0, 40)(random_)) {
      case 0:
        s.aircraft.turnRate = between(-3, 3);
        break;
      case 1:
        s.aircraft.turnRate = 0;
        break;
      case 2:
        s.aircraft.thrust = between(-2, 2);
        break;
      case 3:
        s.controls.keyboardControl = !s.controls.keyboardControl;
        break;
      case 4:
      case 5:
        s.radio.obs += 2;
        if (s.radio.obs > 360) s.radio.obs -= 360;
        break;
      case 6:
        s.radio.obs -= 2;
        if (s.radio.obs < 1) s.radio.obs += 360;
        break;
      case 7:  // a recalled mark brings any value
        s.radio.obs = between(-1000, 1000);
        if (edition.hasWind) s.wind.windDirection = between(-5000, 5000);
        break;
      case 8:
        if (!edition.hasWind) break;
        s.wind.windDirection = std::round(between(1, 72)) * 5;
        s.wind.windSpeed = std::round(between(0, 99)) / 1000;
        break;
      case 9:
        if (!edition.hasOmniLine) break;
        s.switches.omniOn = !s.switches.omniOn;
        s.switches.omniLineSynced = false;
        showOmniState(run_);
        break;
      case 10:
        if (!edition.hasAircraftSwitch) break;
        s.switches.aircraftOn = !s.switches.aircraftOn;
        flipMapAircraft(run_);
        showAircraftState(run_);
        break;
      case 11:
        if (edition.hasNdbSelection && clearOfStations()) selectNextNdb(run_);
        break;
      default:
        break;
    }
  }

  // The program's own motion and turn, and now and then what a recalled mark or replay would
  // leave in the needles' values. The distance keeps its own random walk, so that the DME
  // also meets numbers far beyond the map.
  void model() {
    SimulationState& s = run_.state;
    AircraftState& a = s.aircraft;
    const double distance = s.radio.stationDistance;
    updateFlight(run_);
    // The flight ranges a little beyond the map frame on every side.
    const double right = run_.g.getMaxX() - run_.panel.mapCentreX + 60;
    const double bottom = run_.display.mapBottomY - run_.panel.mapCentreY + 60;
    if (a.aircraftX < -run_.panel.mapCentreX - 60 || a.aircraftX > right ||
        a.aircraftY < -run_.panel.mapCentreY - 60 || a.aircraftY > bottom) {
      a.thrust = -a.thrust;
    }

    RadioState& r = s.radio;
    r.relativeBearing += between(-4, 4);
    if (r.relativeBearing < -179) r.relativeBearing += 360;
    if (r.relativeBearing >= 360) r.relativeBearing -= 360;
    if (chance(0.01)) r.relativeBearing = between(-179, 360);
    if (chance(0.001)) r.relativeBearing = between(-1e9, 1e9);
    if (chance(0.05)) r.cdiAngle = (chance(0.5) ? 1 : -1) * between(1521, 1719);
    if (chance(0.002)) r.cdiAngle = between(-1e12, 1e12);
    if (chance(0.02))
      r.navFlag = static_cast<NavFlag>("ftnx"[std::uniform_int_distribution<int>(0, 3)(random_)]);
    r.stationDistance = std::clamp(distance + between(-30, 30), 0.0, 19000.0);
  }

  norvane::Run& run_;
  std::mt19937 random_;
};

// Takes every moving shape off the screen by drawing it once more, turns the heading card back
// to the start a degree at a time and puts the bar, the marker and the station selection back.
void takeMovingPartsOff(norvane::Run& run) {
  SimulationState& s = run.state;
  const PanelAnchors& p = run.panel;
  run.g.setColor(kYellow);
  drawArrow(run, p.adfCentreX, p.adfCentreY, s.adf.adfNeedle);
  const int hingeY =
      p.vorCentreY - static_cast<int>(roundReal(p.dialRadius * 0.8 * run.display.aspectRatio));
  run.g.line(p.vorCentreX, hingeY, s.vor.vorNeedleEnd.x, s.vor.vorNeedleEnd.y);
  if (run.edition.hasWind) {
    run.g.setColor(kLightBlue);
    drawArrow(run, p.windCentreX, p.windCentreY, s.windIndicator.windArrow);
  }
  if (s.switches.aircraftOn) flipMapAircraft(run);
  s.switches.aircraftOn = false;
  if (s.switches.omniOn) drawOmniLine(run, s.radio.obs);
  s.switches.omniOn = false;
  while (s.radio.selectedNdb != 1)
    selectNextNdb(run);

  // Labels of different widths must not meet at one place, so the card turns back in steps.
  double heading = s.di.diCardHeading;
  while (heading != 270) {
    heading += heading < 270 ? 1 : -1;
    s.aircraft.heading = heading;
    drawDiLabels(run);
    drawDiTicks(run);
    s.di.diCardHeading = heading;
  }
  // Rewritten in place, which also completes any label a jump of the card has cut into.
  drawDiLabels(run);
  drawDiTicks(run);
  s.aircraft.thrust = 0;
  s.aircraft.turnRate = 0;
  drawSpeedBar(run);
  drawTurnMarker(run);
}

// The bare panel with the heading card as the first drawing leaves it.
Framebuffer panelWithCard(const FlightCase& c) {
  FlightScreen screen(c.adapter, c.interactive ? simEdition() : demoEdition());
  screen.panel();
  drawDiLabels(screen.run);
  drawDiTicks(screen.run);
  return screen.frame();
}

class XorDiscipline : public ::testing::TestWithParam<FlightCase> {
 protected:
  FlightScreen screen{GetParam().adapter, GetParam().interactive ? simEdition() : demoEdition()};
};

TEST_P(XorDiscipline, TheFirstDrawingIsTakenOffCompletely) {
  screen.flight();
  takeMovingPartsOff(screen.run);
  EXPECT_TRUE(test_support::sameOutside(panelWithCard(GetParam()), screen.frame(),
                                        test_support::textWindows(screen.run)));
}

TEST_P(XorDiscipline, ALongRandomFlightLeavesNoPixelBehind) {
  screen.flight();
  RandomPilot pilot(screen.run, GetParam().seed);
  for (int pass = 0; pass < 6000; ++pass)
    pilot.flyPass();
  takeMovingPartsOff(screen.run);
  EXPECT_TRUE(test_support::sameOutside(panelWithCard(GetParam()), screen.frame(),
                                        test_support::textWindows(screen.run)));
}

// Values a marks file or a replay can bring: anything a 6-byte real holds. The readouts whose
// numbers are written unclipped (DME, OBS) are left out: a number too long for its window
// stays on the screen by design.
TEST_P(XorDiscipline, ValuesFromOutsideLeaveNoPixelBehind) {
  screen.flight();
  norvane::Run& run = screen.run;
  SimulationState& s = run.state;
  double* fields[] = {&s.aircraft.aircraftX, &s.aircraft.aircraftY, &s.aircraft.heading,
                      &s.aircraft.thrust,    &s.aircraft.turnRate,  &s.radio.relativeBearing,
                      &s.radio.cdiAngle,     &s.wind.windDirection, &s.wind.windSpeed};
  const double values[] = {1.7e38, -1.7e38, 2.9e-39, -1e20, 65536.4, -32768.6, 1081, -1081};
  drawInstruments(run);
  s.switches.omniOn = run.edition.hasOmniLine;
  s.switches.omniLineSynced = false;
  drawInstruments(run);
  for (double* field : fields) {
    const double normal = *field;
    for (double value : values) {
      *field = value;
      drawInstruments(run);
    }
    *field = normal;
    drawInstruments(run);
  }
  takeMovingPartsOff(run);
  EXPECT_TRUE(test_support::sameOutside(panelWithCard(GetParam()), screen.frame(),
                                        test_support::textWindows(run)));
}

std::string flightName(const ::testing::TestParamInfo<FlightCase>& info) {
  return std::string(test_support::adapterName(info.param.adapter)) +
         (info.param.interactive ? "Interactive" : "Demo") + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, XorDiscipline,
    ::testing::Values(FlightCase{Adapter::Vga, false, 1}, FlightCase{Adapter::Vga, false, 2},
                      FlightCase{Adapter::Ega, false, 3}, FlightCase{Adapter::Hercules, false, 4},
                      FlightCase{Adapter::Vga, true, 5}, FlightCase{Adapter::Ega, true, 6},
                      FlightCase{Adapter::Hercules, true, 7}),
    flightName);

}  // namespace
}  // namespace norvane
