// A headless flight replayed from its log: the panel at each replayed pass is the live one, and
// a take-over flies on from exactly the replayed state.
#include "training/replay_screen.h"

#include <gtest/gtest.h>

#include <map>

#include "grading/take_over.h"
#include "platform/keys.h"
#include "sim/edition.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"
#include "training/exercise_runner.h"

namespace norvane::training {
namespace {

// Pass 500 is captioned 00:05 further down, so there are 100 passes a second and pass 1900 lies
// about 19 s in, shortly before the ESC that ends the live flight.
constexpr std::int64_t kComparedPasses[] = {1, 150, 777, 1234, 1900};

class ReplayedFlight : public ::testing::Test {
 protected:
  // Turns, a new OBS, the stopwatch and the map's aircraft in 20 flight seconds, then ESC.
  void flyLive(std::vector<std::pair<std::int64_t, const char*>> laterKeys) {
    // Times are milliseconds on the machine's clock. The ESC at 20000 ends the live flight, so the
    // later keys must lie after it: they are read by the replay, or by the flight after a
    // take-over, on the same screen.
    std::vector<std::pair<std::int64_t, const char*>> keys{
        {1000, "KP6"}, {2500, "+"},    {2600, "+"},    {4000, "T"},  {6000, "KP4"}, {6100, "KP4"},
        {9000, "A"},   {12000, "KP8"}, {15000, "KP5"}, {17000, "N"}, {20000, "ESC"}};
    keys.insert(keys.end(), laterKeys.begin(), laterKeys.end());
    screen_ = std::make_unique<test_support::HeadlessRun>(Adapter::Vga, trainerEdition(),
                                                          test_support::keysAt(keys));
    FlightSetup setup;
    // The state is kept for every pass, the panel's pixels at the compared passes only. Both are
    // keyed by the pass number, which is what lets a replayed pass find its live counterpart.
    setup.watcher = [&](const grading::Exercise&, const TrainerState& state) {
      live_[state.passes] = state;
      for (const std::int64_t pass : kComparedPasses)
        if (state.passes == pass) livePanels_[pass] = test_support::panelPixels(screen_->run);
    };
    flown_ = flyExercise(screen_->run, exercise_, setup);
    // The last argument marks the attempt as abandoned, which a flight ended by ESC is.
    grade_ = grading::gradeAttempt(exercise_, grading::Standard::Faa, flown_.track, true);
  }

  // Needs flyLive first, for the screen, the log and the grade. An empty result means the replay
  // was left for the debrief, a value that the pilot took over.
  std::optional<HandOver> replay() {
    return replayFlight(screen_->run, exercise_, grading::Standard::Faa, AdfCard::Fixed, flown_.log,
                        grade_, [&](const TrainerState& state) {
                          // Counts calls, so a pass shown twice counts twice; the test therefore
                          // asks for at least as many calls as passes.
                          ++replayedPasses_;
                          for (const std::int64_t pass : kComparedPasses)
                            if (state.passes == pass)
                              replayPanels_[pass] = test_support::panelPixels(screen_->run);
                        });
  }

  const grading::Exercise exercise_ =
      *grading::parseExerciseCode("NDB-B300-FROM-I45-S203-WIND030/15").exercise;
  std::unique_ptr<test_support::HeadlessRun> screen_;
  FlownExercise flown_;
  grading::Grade grade_;
  std::map<std::int64_t, TrainerState> live_;
  std::map<std::int64_t, std::vector<std::uint8_t>> livePanels_, replayPanels_;
  int replayedPasses_ = 0;
};

TEST_F(ReplayedFlight, ThePanelAtEachReplayedPassIsTheLiveOne) {
  // The live flight ends at 20 s and its replay at flight speed takes about 20 s more, so the ESC
  // at 50 s comes after the last replayed pass.
  flyLive({{50000, "ESC"}});
  ASSERT_GE(flown_.log.lastPass, 1900);
  const grading::Track fromLog = logTrack(flown_.log);
  // The loop indexes both tracks, so it may run only when they are equally long.
  ASSERT_EQ(fromLog.samples.size(), flown_.track.samples.size());
  for (std::size_t i = 0; i < fromLog.samples.size(); ++i) {
    EXPECT_EQ(fromLog.samples[i].time, flown_.track.samples[i].time);
    EXPECT_EQ(fromLog.samples[i].position, flown_.track.samples[i].position) << i;
    EXPECT_EQ(fromLog.samples[i].obs, flown_.track.samples[i].obs) << i;
  }
  EXPECT_FALSE(replay()) << "ESC goes back to the debrief";
  EXPECT_GE(replayedPasses_, flown_.log.lastPass) << "at flight speed, every pass";
  for (const std::int64_t pass : kComparedPasses) {
    // Checked before the lookup because operator[] would insert an empty panel for a missing pass,
    // and two empty panels would compare equal.
    ASSERT_TRUE(livePanels_.contains(pass) && replayPanels_.contains(pass)) << pass;
    EXPECT_TRUE(livePanels_[pass] == replayPanels_[pass]) << "the panel at pass " << pass;
  }
  // Without this the comparison would also pass for a panel that never changes.
  EXPECT_FALSE(livePanels_[150] == livePanels_[1900]) << "the panel did change in the flight";
}

TEST_F(ReplayedFlight, ATakeOverFliesOnFromExactlyTheReplayedState) {
  // Replay 4 times faster from 21 s, C at about a second later: about pass 400 of the flight.
  flyLive({{21000, "F"}, {22000, "C"}, {27000, "ESC"}});
  const std::optional<HandOver> handOver = replay();
  ASSERT_TRUE(handOver);
  // The pass is only bracketed, since it depends on when the keys are read; a second at speed 4 is
  // about 400 passes.
  EXPECT_GT(handOver->pass, 300);
  EXPECT_LT(handOver->pass, 1000);
  ASSERT_TRUE(live_.contains(handOver->pass));
  TrainerState live = live_.at(handOver->pass);
  // The hand-over restarts the pass count and is not paused, whatever the replay showed, so these
  // two fields are levelled and all others must match exactly.
  live.passes = 0;
  live.paused = false;
  EXPECT_EQ(handOver->state, live) << "the state of pass " << handOver->pass;

  TrainerState first;
  bool seen = false;
  FlightSetup setup;
  setup.handOver = handOver->state;
  setup.watcher = [&](const grading::Exercise&, const TrainerState& state) {
    if (!seen) first = state;
    seen = true;
  };
  // This flight runs on the same screen and clock, from about 22 s until the ESC at 27 s.
  const FlownExercise takeOver = flyExercise(screen_->run, exercise_, setup);
  TrainerState expected = handOver->state;
  // The watcher first sees the state one pass after the hand-over, so the expected state is moved
  // on by one pass too.
  freePass(expected);
  ASSERT_TRUE(seen);
  EXPECT_EQ(first, expected) << "the first pass flies on from the hand-over";
  ASSERT_FALSE(takeOver.track.samples.empty());
  EXPECT_EQ(takeOver.track.samples.front().time, 0) << "the exercise's clock starts again";
  // The first sample, unlike the first watched state, still shows the place of the hand-over
  // itself.
  EXPECT_EQ(takeOver.track.samples.front().position, handOver->state.aircraft.position);

  // The live track up to the hand-over, so for pass 500 the samples up to 5 s.
  grading::Track before;
  for (const grading::TrackSample& sample : flown_.track.samples)
    if (sample.time <= handOver->pass * kSecondsPerPass) before.samples.push_back(sample);
  const grading::Grade grade = grading::gradeTakeOver(exercise_, grading::Standard::Faa, before,
                                                      takeOver.track, takeOver.abandoned);
  EXPECT_EQ(grade.criteria.size(),
            grading::gradeAttempt(exercise_, grading::Standard::Faa, takeOver.track, true)
                .criteria.size())
      << "not yet established at the hand-over: every criterion is graded";
}

TEST_F(ReplayedFlight, AJumpNamesTheEventItReachedInTheCaption) {
  // The first J reaches 5 s, the second 12 s, and SPACE steps on to 13 s: passes 500, 1200 and
  // 1300. The grade's events are replaced after the flight so that the jumps have known targets,
  // and the two events at 12 s make a single stop with both names.
  flyLive({{21000, "J"}, {22000, "J"}, {23000, "SPACE"}, {24000, "ESC"}});
  // Marks at 5 and 12 s, two of them at 12.
  grade_.events = {{grading::EventKind::Established, 5, {}},
                   {grading::EventKind::StationPassage, 12, {}},
                   {grading::EventKind::EntryBegan, 12, {}}};
  std::map<std::int64_t, std::string> captions;  // by the pass replayed, as last seen there
  const int captionY = screen_->run.display.mapBottomY - 11;
  replayFlight(screen_->run, exercise_, grading::Standard::Faa, AdfCard::Fixed, flown_.log, grade_,
               [&](const TrainerState& state) {
                 captions[state.passes] =
                     test_support::readScreenText(screen_->run.g.frame(), 5, captionY, 70);
               });
  // A pass that was never shown gives false instead of being inserted by the lookup.
  const auto captionHas = [&](std::int64_t pass, std::string_view words) {
    return captions.contains(pass) && captions[pass].find(words) != std::string::npos;
  };
  EXPECT_TRUE(captionHas(500, "REPLAY PAUSED 00:05  ESTABLISHED  P F")) << captions[500];
  EXPECT_TRUE(captionHas(1200, "00:12  STATION PASSAGE + ENTRY BEGAN  P F")) << captions[1200];
  // The time and the text after it are matched as one piece, so an event's name between them would
  // fail the test.
  EXPECT_TRUE(captionHas(1300, "REPLAY PAUSED 00:13  P F")) << "a step on: no event named";
}

}  // namespace
}  // namespace norvane::training
