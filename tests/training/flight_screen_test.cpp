// The flight screen's map: moving the aircraft redraws only its outline, and leaves the map as
// drawing it whole would.
#include "training/flight_screen.h"

#include <gtest/gtest.h>

#include "grading/exercise.h"
#include "tests/support/flight_screen_fixture.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"
#include "training/flight_log.h"

namespace norvane::training {
namespace {

// The rows of the map, the frame round it included.
bool sameMap(const Run& run, const Framebuffer& a, const Framebuffer& b) {
  for (int y = 0; y <= run.display.mapBottomY; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) != b.at(x, y)) {
        ADD_FAILURE() << "first difference at " << x << "," << y;
        return false;
      }
    }
  }
  return true;
}

// A fresh screen drawn once for `state`.
Framebuffer drawnWhole(Adapter adapter, const grading::Exercise& exercise,
                       const TrainerState& state) {
  test_support::HeadlessRun h(adapter, trainerEdition());
  FlightScreen screen(h.run, exercise, grading::Standard::Faa, AdfCard::Fixed);
  screen.drawPanel();
  screen.draw(state, "");
  return h.run.g.frame();
}

// A turning flight across the map, its stations, template and caption, compared now and then
// with the same moment drawn whole; the aircraft switched off and on again on the way.
TEST(FlightScreenMap, AMovedAircraftLeavesTheMapAsDrawingItWholeDoes) {
  const grading::Exercise exercise = *grading::parseExerciseCode("VOR-R045-TO-I60-S4821").exercise;
  for (const Adapter adapter : test_support::kAdapters) {
    SCOPED_TRACE(test_support::adapterName(adapter));
    test_support::HeadlessRun h(adapter, trainerEdition());
    FlightScreen screen(h.run, exercise, grading::Standard::Faa, AdfCard::Fixed);
    screen.drawPanel();
    TrainerState state = startState(exercise);
    state.mapAircraftOn = true;
    state.aircraft.turnRate = 3;
    state.aircraft.airspeed = 160;
    for (int pass = 1; pass <= 30000; ++pass) {
      freePass(state);
      if (pass % 7000 == 0) state.mapAircraftOn = !state.mapAircraftOn;
      screen.draw(state, "");
      if (pass % 2500 == 0) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        ASSERT_TRUE(sameMap(h.run, h.run.g.frame(), drawnWhole(adapter, exercise, state)));
      }
    }
  }
}

}  // namespace
}  // namespace norvane::training
