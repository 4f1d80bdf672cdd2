// The passes the benchmarks measure, shared by the timing benchmark and the instruction-count
// driver in bench/: the editions' idle and busy passes, the title screen's animation step, and
// trainer flights, with the pixels each pass writes against the pixels it changes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "display/title_screen.h"
#include "grading/exercise.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "programs/main_loop.h"
#include "sim/state.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"

namespace norvane::test_support {

// One kind of pass, repeatable for ever on its own headless machine.
class PassKind {
 public:
  virtual ~PassKind() = default;
  virtual void pass() = 0;
  virtual const Graphics& graphics() const = 0;
};

// What a run of passes changed: for each pass, the pixels whose colour changed (offset into the
// frame and the new colour), and how many pixels the drawing wrote meanwhile.
struct PixelChange {
  std::uint32_t offset;
  std::uint8_t colour;
};
struct RecordedPasses {
  std::vector<std::vector<PixelChange>> changes;
  std::uint64_t written = 0;
  std::uint64_t changed = 0;
};

// A trainer flight of `minutes` flight minutes, flown in wide circles with the aircraft shown on
// the map, so that neither the task nor anything else ends it early.
struct TrainerFlight {
  std::int64_t passes = 0;
  std::uint64_t written = 0;      // pixels written by the passes' drawing
  std::uint64_t changed = 0;      // pixels changed by the passes
  std::uint64_t mostWritten = 0;  // in any one pass
  std::uint64_t mostChanged = 0;
};

namespace passes_detail {

class EditionPass : public PassKind {
 public:
  const Graphics& graphics() const override { return h_.run.g; }

 protected:
  HeadlessRun h_;
};

class IdlePass final : public EditionPass {
 public:
  IdlePass() {
    h_.script({});
    startFlight(h_.run);
  }
  void pass() override { runPass(h_.run); }
};

// Turning fast at full thrust while the OBS and the wind change in turn: every instrument
// redraws in every pass.
class BusyPass final : public EditionPass {
 public:
  BusyPass() {
    std::vector<std::uint8_t> script;
    for (int i = 0; i < kScriptKeys; ++i)
      script.push_back("+>.,"[i % 4]);
    h_.script(script);
    startFlight(h_.run);
    h_.run.state.aircraft.thrust = 2;
    h_.run.state.aircraft.turnRate = 3;
    h_.run.state.switches.omniOn = true;
    h_.run.state.switches.omniLineSynced = false;
  }
  void pass() override { runPass(h_.run); }

 private:
  static constexpr int kScriptKeys = 1000000;
};

class TitleStep final : public EditionPass {
 public:
  void pass() override {
    turnTitleAircraft(h_.run, angle_);
    angle_ = angle_ == 359 ? 0 : angle_ + 1;
  }

 private:
  int angle_ = 0;
};

// The pixels that differ between two frames of one size.
inline void addChanges(const std::vector<std::uint8_t>& before,
                       const std::vector<std::uint8_t>& after, std::vector<PixelChange>& changes) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (before[i] != after[i]) changes.push_back({static_cast<std::uint32_t>(i), after[i]});
  }
}

}  // namespace passes_detail

// idle, busy or title; nothing for any other name.
inline std::unique_ptr<PassKind> makePassKind(std::string_view name) {
  if (name == "idle") return std::make_unique<passes_detail::IdlePass>();
  if (name == "busy") return std::make_unique<passes_detail::BusyPass>();
  if (name == "title") return std::make_unique<passes_detail::TitleStep>();
  return nullptr;
}

// Runs `passes` passes, comparing the frame before and after each.
inline RecordedPasses recordPasses(PassKind& kind, int passes) {
  RecordedPasses recorded;
  std::vector<std::uint8_t> before = kind.graphics().frame().pixels;
  for (int i = 0; i < passes; ++i) {
    const std::uint64_t writtenBefore = kind.graphics().pixelsWritten();
    kind.pass();
    recorded.written += kind.graphics().pixelsWritten() - writtenBefore;
    const std::vector<std::uint8_t>& after = kind.graphics().frame().pixels;
    recorded.changes.emplace_back();
    passes_detail::addChanges(before, after, recorded.changes.back());
    recorded.changed += recorded.changes.back().size();
    before = after;
  }
  return recorded;
}

// The cost floor of a pass: writing exactly the pixels it changed, one by one, into `pixels`.
inline void writeChanges(const std::vector<PixelChange>& changes,
                         std::vector<std::uint8_t>& pixels) {
  for (const PixelChange& change : changes)
    pixels[change.offset] = change.colour;
}

// Machine time a benchmark flight may take beyond its own before it is cut off.
inline constexpr std::int64_t kLimitMarginMs = 60000;

// With `countPixels`, every pass is compared with the one before (which costs far more than the
// pass); without, the flight is only flown.
inline TrainerFlight flyTrainer(double minutes, bool paused, bool countPixels) {
  Settings settings;
  // A paused flight does not reach its time limit: ESC ends it after as many passes.
  const auto flightMs = static_cast<std::int64_t>(minutes * 60000);
  if (paused) settings.keys = {{0, {'P'}}, {flightMs, {key::kEsc}}};
  settings.limitMs = 2 * flightMs + kLimitMarginMs;
  HeadlessRun h(Adapter::Vga, trainerEdition(), settings);
  grading::Exercise exercise = *grading::parseExerciseCode("VOR-R045-TO-I60-S4821").exercise;
  exercise.timeLimitSeconds = minutes * 60;
  training::TrainerState start = training::startState(exercise);
  start.aircraft.turnRate = 0.75;  // a quarter of the standard rate: a circle every eight minutes
  start.mapAircraftOn = true;
  TrainerFlight flight;
  std::vector<std::uint8_t> before = h.run.g.frame().pixels;
  std::uint64_t writtenBefore = h.run.g.pixelsWritten();
  training::FlightSetup setup;
  setup.handOver = start;
  setup.watcher = [&](const grading::Exercise&, const training::TrainerState&) {
    ++flight.passes;
    if (!countPixels) return;
    const std::vector<std::uint8_t>& after = h.run.g.frame().pixels;
    std::uint64_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
      changed += before[i] != after[i] ? 1 : 0;
    const std::uint64_t written = h.run.g.pixelsWritten() - writtenBefore;
    // The first pass draws the whole screen; it is no pass of the flight's kind.
    if (flight.passes > 1) {
      flight.changed += changed;
      flight.written += written;
      flight.mostChanged = std::max(flight.mostChanged, changed);
      flight.mostWritten = std::max(flight.mostWritten, written);
    }
    before = after;
    writtenBefore = h.run.g.pixelsWritten();
  };
  training::flyExercise(h.run, exercise, setup);
  return flight;
}

}  // namespace norvane::test_support
