// The cost of the program's hot paths on the headless machine: one main-loop pass while nothing
// changes, one while every instrument moves, and one step of the title-screen animation.
#include <benchmark/benchmark.h>

#include "display/title_screen.h"
#include "programs/main_loop.h"
#include "sim/state.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;

void idlePass(benchmark::State& state) {
  HeadlessRun h;
  h.script({});
  startFlight(h.run);
  for (auto _ : state)
    runPass(h.run);
}
BENCHMARK(idlePass);

// Turning fast at full thrust while the OBS and the wind change in turn: every instrument
// redraws in every pass.
void busyPass(benchmark::State& state) {
  HeadlessRun h;
  std::vector<std::uint8_t> script;
  for (int i = 0; i < 1000000; ++i)
    script.push_back("+>.,"[i % 4]);
  h.script(script);
  startFlight(h.run);
  h.run.state.aircraft.thrust = 2;
  h.run.state.aircraft.turnRate = 3;
  h.run.state.switches.omniOn = true;
  h.run.state.switches.omniLineSynced = false;
  for (auto _ : state)
    runPass(h.run);
}
BENCHMARK(busyPass);

void titleAnimationStep(benchmark::State& state) {
  HeadlessRun h;
  int angle = 0;
  for (auto _ : state) {
    turnTitleAircraft(h.run, angle);
    angle = angle == 359 ? 0 : angle + 1;
  }
}
BENCHMARK(titleAnimationStep);

}  // namespace
}  // namespace norvane
