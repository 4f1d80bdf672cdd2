// The instructor's changes in a headless flight: each is in the flight log and the track, the
// log gives back every pass of the live flight exactly, its track is the live one, and the
// replay's panel is the live panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grading/grade.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "sim/edition.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"
#include "training/instructor_station.h"
#include "training/map_view.h"
#include "training/replay_screen.h"

namespace norvane::training {
namespace {

using grading::ChangeKind;

constexpr std::int64_t kComparedPasses[] = {300, 700, 1200, 1700};
constexpr std::string_view kCode = "NDB-B300-FROM-I45-S203-WIND030/15";

using TimedKeys = std::vector<std::pair<std::int64_t, const char*>>;

struct Case {
  const char* name;
  TimedKeys keys;  // the instructor's, beside the pilot's turns and the ESC at 20 s
  ChangeKind kind;
  // What the change did, seen in the state of the pass it was made in and in the last one.
  void (*check)(const TrainerState& changed, const TrainerState& last);
};

// 270/25 typed after F2 or F3, all in one pass.
TimedKeys windKeys(const char* function) {
  TimedKeys keys{{5000, function}};
  for (const char* k : {"2", "7", "0", "/", "2", "5", "ENTER"})
    keys.push_back({5000, k});
  return keys;
}

const Case kCases[] = {
    {"a wind at once", windKeys("F2"), ChangeKind::Wind,
     [](const TrainerState& changed, const TrainerState& last) {
       EXPECT_EQ(changed.wind, (grading::Wind{270, 25}));
       EXPECT_EQ(last.wind, (grading::Wind{270, 25}));
     }},
    {"a gradual wind", windKeys("F3"), ChangeKind::GradualWind,
     [](const TrainerState& changed, const TrainerState& last) {
       EXPECT_EQ(changed.wind, (grading::Wind{30, 15})) << "it has not begun to change";
       // From 030 to 270 the shorter way is back through north, 120 degrees in a minute.
       const double share = (last.passes - changed.passes) / (60.0 * kPassesPerSecond);
       EXPECT_NEAR(grading::angleDifference(last.wind.fromDegrees, 30), -120 * share, 1e-6);
       EXPECT_NEAR(last.wind.knots, 15 + 10 * share, 1e-6);
     }},
    {"a reposition chosen while the world waits",
     {{5000, "F8"},
      {5200, "RIGHT"},
      {5400, "RIGHT"},
      {5600, "RIGHT"},
      {5800, "RIGHT"},
      {6000, "UP"},
      {6200, "UP"},
      {6400, "1"},
      {6500, "8"},
      {6600, "0"},
      {7000, "ENTER"}},
     ChangeKind::Reposition,
     [](const TrainerState& changed, const TrainerState&) {
       EXPECT_EQ(changed.aircraft.heading, 180);
       EXPECT_EQ(changed.aircraft.turnRate, 0) << "wings level at the new place";
     }},
    {"the wind hidden",
     {{5000, "F9"}},
     ChangeKind::WindHidden,
     [](const TrainerState& changed, const TrainerState& last) {
       EXPECT_TRUE(changed.instructor.windDisplayFlipped);
       EXPECT_TRUE(last.instructor.windDisplayFlipped);
     }},
};

TEST(InstructorChanges, EachIsLoggedAndReplaysExactlyAsItWasFlown) {
  const grading::Exercise exercise = *grading::parseExerciseCode(kCode).exercise;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TimedKeys keys{{1000, "KP6"}, {3000, "KP5"}, {9000, "KP4"}, {20000, "ESC"}, {50000, "ESC"}};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    test_support::HeadlessRun headless(Adapter::Vga, trainerEdition(), test_support::keysAt(keys));
    std::map<std::int64_t, TrainerState> live;
    std::map<std::int64_t, std::vector<std::uint8_t>> livePanels, replayPanels;
    FlightSetup setup;
    setup.watcher = [&](const grading::Exercise&, const TrainerState& state) {
      live[state.passes] = state;
      livePanels[state.passes] = test_support::panelPixels(headless.run);
    };
    const FlownExercise flown = flyExercise(headless.run, exercise, setup);

    ASSERT_EQ(flown.track.instructorChanges.size(), 1u);
    const grading::InstructorChange& change = flown.track.instructorChanges.front();
    EXPECT_EQ(change.kind, c.kind);
    const auto changedPass = static_cast<std::int64_t>(std::lround(change.time * kPassesPerSecond));
    ASSERT_TRUE(live.contains(changedPass));
    c.check(live.at(changedPass), live.rbegin()->second);
    if (c.kind == ChangeKind::Reposition) {
      const Position before = live.at(changedPass - 1).aircraft.position;
      EXPECT_NEAR(change.place.x - before.x, 4 * kCursorStepNm, 0.01) << "four steps east";
      EXPECT_NEAR(change.place.y - before.y, 2 * kCursorStepNm, 0.01) << "two steps north";
      EXPECT_EQ(live.at(changedPass).aircraft.position, change.place);
    }

    // The log as saved and read back gives every pass of the live flight.
    const ParsedFlightLog read = parseFlightLog(flightLogText(flown.log));
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_EQ(read.log->instructorChanges, flown.track.instructorChanges);
    for (const auto& [pass, state] : live)
      ASSERT_EQ(stateAtPass(*read.log, pass), state) << "pass " << pass;
    const grading::Track fromLog = logTrack(*read.log);
    ASSERT_EQ(fromLog.samples.size(), flown.track.samples.size());
    for (std::size_t i = 0; i < fromLog.samples.size(); ++i) {
      EXPECT_EQ(fromLog.samples[i].time, flown.track.samples[i].time) << i;
      EXPECT_EQ(fromLog.samples[i].position, flown.track.samples[i].position) << i;
      EXPECT_EQ(fromLog.samples[i].wind, flown.track.samples[i].wind) << i;
    }

    // The debrief marks it where it happened; the replay shows the panel the student saw.
    const grading::Grade grade =
        grading::gradeAttempt(exercise, grading::Standard::Faa, fromLog, true);
    EXPECT_TRUE(std::any_of(grade.events.begin(), grade.events.end(), [&](auto& event) {
      return event.time == change.time && event.place == change.place;
    }));
    replayFlight(headless.run, exercise, grading::Standard::Faa, AdfCard::Fixed, *read.log, grade,
                 [&](const TrainerState& state) {
                   replayPanels[state.passes] = test_support::panelPixels(headless.run);
                 });
    for (const std::int64_t pass : kComparedPasses) {
      ASSERT_TRUE(livePanels.contains(pass) && replayPanels.contains(pass)) << pass;
      EXPECT_TRUE(livePanels[pass] == replayPanels[pass]) << "the panel at pass " << pass;
    }
    if (c.kind == ChangeKind::Reposition) {
      // The replay's track, a point a second, leaves the jump out: the aircraft never flew it.
      const std::int64_t after = (changedPass + kPassesPerSecond - 1) / kPassesPerSecond;
      const Position from =
          stateAtPass(*read.log, (after - 1) * kPassesPerSecond).aircraft.position;
      const Position to = stateAtPass(*read.log, after * kPassesPerSecond).aircraft.position;
      const MapView view =
          fitMap(headless.run, grading::exerciseArea(exercise, grading::Standard::Faa), 0.5);
      const ScreenPoint middle = toScreen(view, {(from.x + to.x) / 2, (from.y + to.y) / 2});
      const Framebuffer& frame = headless.run.g.frame();
      // Within a pixel of the jump's middle, where its line would pass.
      int trackPixels = 0;
      for (int y = middle.y - 1; y <= middle.y + 1; ++y)
        for (int x = middle.x - 1; x <= middle.x + 1; ++x)
          trackPixels += frame.pixels[static_cast<std::size_t>(y * frame.width + x)] == kYellow;
      EXPECT_EQ(trackPixels, 0);
    }
  }
}

}  // namespace
}  // namespace norvane::training
