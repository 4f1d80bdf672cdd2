// The cost of the program's hot paths on the headless machine: one main-loop pass while nothing
// changes, one while every instrument moves beside the cost of writing just the pixels it
// changes, one step of the title-screen animation, and the trainer's passes over short and long
// flights with the pixels they write against those they change.
#include <benchmark/benchmark.h>

#include "tests/support/bench_passes.h"

namespace norvane::test_support {
namespace {

void runKind(benchmark::State& state, const char* name) {
  const auto kind = makePassKind(name);
  for (auto _ : state)
    kind->pass();
}

void idlePass(benchmark::State& state) {
  runKind(state, "idle");
}
BENCHMARK(idlePass);

void busyPass(benchmark::State& state) {
  runKind(state, "busy");
}
BENCHMARK(busyPass);

void titleAnimationStep(benchmark::State& state) {
  runKind(state, "title");
}
BENCHMARK(titleAnimationStep);

// The floor the busy pass is measured against: the same passes' changed pixels, written one by
// one into a frame, in the same run. The counters give the pixels a busy pass writes and
// changes.
void busyPassChangedPixelsOnly(benchmark::State& state) {
  constexpr int kPasses = 1000;
  const auto kind = makePassKind("busy");
  const RecordedPasses recorded = recordPasses(*kind, kPasses);
  std::vector<std::uint8_t> pixels = kind->graphics().frame().pixels;
  std::size_t next = 0;
  for (auto _ : state) {
    writeChanges(recorded.changes[next], pixels);
    benchmark::DoNotOptimize(pixels.data());
    next = next + 1 == recorded.changes.size() ? 0 : next + 1;
  }
  state.counters["written"] = static_cast<double>(recorded.written) / kPasses;
  state.counters["changed"] = static_cast<double>(recorded.changed) / kPasses;
}
BENCHMARK(busyPassChangedPixelsOnly);

// Time a pass of a whole trainer flight: `per_pass` is the figure, averaged over the flight.
void trainerFlight(benchmark::State& state, double minutes, bool paused) {
  std::int64_t passes = 0;
  for (auto _ : state)
    passes += flyTrainer(minutes, paused, false).passes;
  state.counters["per_pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Paused: the pass reads the keys and compares the panel and map with what they show.
void trainerIdlePass(benchmark::State& state) {
  trainerFlight(state, 1, true);
}
BENCHMARK(trainerIdlePass)->Iterations(3)->Unit(benchmark::kMillisecond);

void trainerPassOver5Minutes(benchmark::State& state) {
  trainerFlight(state, 5, false);
}
BENCHMARK(trainerPassOver5Minutes)->Iterations(2)->Unit(benchmark::kMillisecond);

void trainerPassOver120Minutes(benchmark::State& state) {
  trainerFlight(state, 120, false);
}
BENCHMARK(trainerPassOver120Minutes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The trainer's map: pixels written against pixels changed, on average and in the worst pass.
void trainerPixels(benchmark::State& state) {
  TrainerFlight flight;
  for (auto _ : state)
    flight = flyTrainer(5, false, true);
  const auto passes = static_cast<double>(flight.passes - 1);
  state.counters["written"] = static_cast<double>(flight.written) / passes;
  state.counters["changed"] = static_cast<double>(flight.changed) / passes;
  state.counters["most_written"] = static_cast<double>(flight.mostWritten);
  state.counters["most_changed"] = static_cast<double>(flight.mostChanged);
}
BENCHMARK(trainerPixels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace norvane::test_support
