#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "platform/keys.h"
#include "programs/main_loop.h"
#include "recording/flight_recorder.h"
#include "recording/flight_viewer.h"
#include "recording/script_player.h"
#include "tests/support/flight_screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;
using test_support::messageLine;
using test_support::readScreenText;

constexpr std::int64_t kPassMs = 10;  // at the default speed of 100 passes a second

struct Spot {
  double x = 50;
  double y = 0;
  double heading = 270;
  double thrust = 0;
};

// Records one sample with the aircraft at each spot in turn.
void recordSpots(norvane::Run& run, std::span<const Spot> spots) {
  AircraftState& aircraft = run.state.aircraft;
  for (const Spot& spot : spots) {
    aircraft.aircraftX = spot.x;
    aircraft.aircraftY = spot.y;
    aircraft.heading = spot.heading;
    aircraft.thrust = spot.thrust;
    recordSample(run);
  }
}

// A started flight with the given samples recorded and recording off, as V finds it.
class Viewer : public ::testing::Test {
 protected:
  explicit Viewer(Settings settings = {}) : h(Adapter::Vga, demoEdition(), settings) {
    startFlight(h.run);
  }

  void record(const std::vector<Spot>& spots) {
    recordSpots(h.run, spots);
    h.run.state.aircraft = AircraftState{};
  }

  // Machine time one view takes, in ms.
  std::int64_t timedView() {
    const std::int64_t before = h.machine.nowMicros();
    viewFlight(h.run);
    return (h.machine.nowMicros() - before) / 1000;
  }

  const SimulationState& state() const { return h.run.state; }

  HeadlessRun h;
};

std::vector<Spot> stillSamples(int count, double thrust = 0) {
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i)
    spots.push_back({60.0 + 10 * i, 0, 270, thrust});
  return spots;
}

TEST_F(Viewer, WithoutAFlightSaysSoAndChangesNothing) {
  h.script({'8'});
  EXPECT_EQ(timedView(), 0);
  EXPECT_EQ(messageLine(h.run), "NO FLIGHT");
  EXPECT_EQ(state().aircraft.aircraftX, 50);
  EXPECT_TRUE(pollScript(h.run));  // the script was not touched
}

TEST_F(Viewer, AOneSampleFlightReplaysOnceAndLeavesItsValues) {
  h.run.state.aircraft.aircraftX = 70.2;
  h.run.state.aircraft.aircraftY = -20.4;
  h.run.state.aircraft.heading = 90;
  h.run.state.aircraft.thrust = 0.5;
  h.run.state.radio.obs = 184;
  h.run.state.wind.windDirection = 45;
  h.run.state.wind.windSpeed = 0.002;
  recordSample(h.run);
  h.run.state.aircraft = AircraftState{};
  h.run.state.radio = RadioState{};
  h.run.state.wind = WindState{};
  h.run.state.aircraft.turnRate = 0.7;
  h.script({});
  EXPECT_EQ(timedView(), 1000 / 50);
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
  EXPECT_EQ(state().aircraft.aircraftX, 70);
  EXPECT_EQ(state().aircraft.aircraftY, -20);
  EXPECT_EQ(state().aircraft.heading, 90);
  EXPECT_EQ(state().aircraft.thrust, 0.5);
  EXPECT_EQ(state().radio.obs, 184);
  EXPECT_EQ(state().wind.windDirection, 45);
  EXPECT_EQ(state().wind.windSpeed, 0.002);
  EXPECT_EQ(state().aircraft.turnRate, 0.7);  // not part of a sample
  EXPECT_FALSE(state().recorder.viewing);
  EXPECT_EQ(state().recorder.flightCursor, state().recorder.flightHead);
}

// The machine time of a view: the recorded thrust paces it; a sample without a wait of its own
// costs one pass.
struct PaceCase {
  const char* name;
  std::vector<double> thrusts;
  std::vector<std::uint8_t> script;
  std::int64_t expectedMs;
};

class ViewerPace : public Viewer, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(ViewerPace, FollowsTheRecordedThrust) {
  std::vector<Spot> spots;
  for (const double thrust : GetParam().thrusts)
    spots.push_back({60.0 + static_cast<double>(spots.size()), 0, 270, thrust});
  record(spots);
  h.script(GetParam().script);
  EXPECT_EQ(timedView(), GetParam().expectedMs);
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
}

const PaceCase kPaceCases[] = {
    {"ThrustSetsTheWait", {0.01, 0.5, -2}, {}, 1000 + 20 + 5},
    {"NoThrustNoWait", {0, 0, 0}, {}, 3 * kPassMs},
    {"FastViewFromTheNextSample", {0.01, 0.01, 0.01, 0.01}, {'F'}, 1000 + 3 * kPassMs},
    {"FastViewOffAgain", {0.01, 0.01, 0.01, 0.01}, {'F', 'f'}, 1000 + kPassMs + 2 * 1000},
    // Fast view is never slower than the normal replay: a sample whose own wait is shorter
    // than a pass keeps it.
    {"FastViewKeepsAWaitShorterThanAPass", {0.01, 2, -4, 0}, {'F'}, 1000 + 5 + 2 + kPassMs},
    // The wait read after sample 1 counts down once per sample, so F comes after sample 4.
    {"ScriptWaitsCountPerSample",
     {0.01, 0.01, 0.01, 0.01, 0.01, 0.01},
     {1, 0, 2, 'F'},
     4 * 1000 + 2 * kPassMs},
    // Bytes read while paused are keys: the F and the wait inside the pause do nothing.
    {"PauseTakesEveryByteAsAKey", {0.01, 0.01, 0.01}, {'P', 'F', 1, 0, 9, 'p'}, 3 * 1000},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewerPace, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Viewer, ANewViewStartsAtNormalSpeed) {
  record(stillSamples(2, 0.01));
  h.script({'F'});
  EXPECT_EQ(timedView(), 1000 + kPassMs);
  EXPECT_EQ(timedView(), 2 * 1000);
}

TEST_F(Viewer, AStoppedViewReplaysFromTheStartNextTime) {
  record(stillSamples(3));
  h.script({'V', 'v'});
  viewFlight(h.run);
  EXPECT_EQ(state().aircraft.aircraftX, 60);
  EXPECT_EQ(state().recorder.flightCursor->x, 80);  // back on the last sample recorded
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
  viewFlight(h.run);
  EXPECT_EQ(state().aircraft.aircraftX, 60);
}

TEST_F(Viewer, AfterViewDoneThePendingWaitIsUsedUpAtOnce) {
  record(stillSamples(3));
  h.script({1, 0, 10, '8'});
  EXPECT_EQ(timedView(), 3 * kPassMs);
  EXPECT_EQ(state().script.scriptWait, 0);
  ASSERT_TRUE(pollScript(h.run));
  readCommand(h.run);
  EXPECT_EQ(state().script.commandCode, '8');
}

TEST_F(Viewer, CaptionsReadWhilePausedAreShown) {
  record(stillSamples(2));
  h.script({'P', 3, 2, 'H', 'I', 'P', '8'});
  viewFlight(h.run);
  EXPECT_EQ(readScreenText(h.run.g.frame(), 1, h.run.display.captionTop(), 2), "HI");
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
}

TEST_F(Viewer, EscFromTheScriptIsIgnored) {
  record(stillSamples(3));
  h.script({27, 27, 27});
  viewFlight(h.run);
  EXPECT_FALSE(state().switches.quitRequested);
  EXPECT_EQ(state().aircraft.aircraftX, 80);
}

// The script may end anywhere; the view still ends, in a pause as well.
struct ScriptEndCase {
  const char* name;
  std::vector<std::uint8_t> script;
};

class ViewerScriptEnd : public Viewer, public ::testing::WithParamInterface<ScriptEndCase> {};

TEST_P(ViewerScriptEnd, TheViewStillEnds) {
  record(stillSamples(4));
  h.script(GetParam().script);
  viewFlight(h.run);
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
  EXPECT_FALSE(state().recorder.viewing);
  EXPECT_EQ(state().aircraft.aircraftX, 90);
  EXPECT_TRUE(scriptExhausted(h.run));
}

const ScriptEndCase kScriptEndCases[] = {
    {"NoScript", {}},
    {"DuringTheView", {'8'}},
    {"InAPause", {'P', 'x'}},
    {"InAWait", {1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewerScriptEnd, ::testing::ValuesIn(kScriptEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

Settings escPressedAt(std::int64_t ms) {
  Settings settings;
  settings.keys = {{ms, {key::kEsc}}};
  settings.limitMs = 600000;  // a program that does not end fails the test instead of hanging it
  return settings;
}

class ViewerRealEsc : public Viewer {
 protected:
  ViewerRealEsc() : Viewer(escPressedAt(0)) {}
};

TEST_F(ViewerRealEsc, IsHonouredAfterTheViewHasRunToItsEnd) {
  record(stillSamples(3));
  h.script({'8', '8', '8'});
  viewFlight(h.run);
  EXPECT_TRUE(state().switches.quitRequested);
  EXPECT_EQ(state().aircraft.aircraftX, 80);
}

// The whole program: record, view, and a script that ends during the view; the real ESC,
// pressed long after, still ends the flight.
TEST(ViewerInTheFlight, RealEscEndsTheProgramAfterTheScriptRanOut) {
  HeadlessRun h(Adapter::Vga, demoEdition(), escPressedAt(30000));
  h.script({'R', '8', '8', '8', '8', '8', 1, 0, 100, 'V', 'P'});
  runFlight(h.run);
  EXPECT_TRUE(h.run.state.switches.quitRequested);
  EXPECT_NE(h.run.state.recorder.flightHead, nullptr);
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
}

// R takes the one sample of the first pass; V in pass 13 replays it, and the real ESC comes
// while it does. The '8' left for the next pass is never carried out.
TEST(ViewerInTheFlight, RealEscDuringAViewEndsTheProgramAtTheEndOfThatPass) {
  HeadlessRun h(Adapter::Vga, demoEdition(), escPressedAt(12 * kPassMs + kPassMs / 2));
  h.script({'R', 1, 0, 10, 'V', 1, 0, 200, '8'});
  runFlight(h.run);
  EXPECT_TRUE(h.run.state.switches.quitRequested);
  EXPECT_EQ(messageLine(h.run), "VIEW DONE");
  EXPECT_EQ(h.run.state.script.scriptWait, 0);
  EXPECT_EQ(h.run.state.aircraft.thrust, 0);
}

// The track dots of a view are taken away again: the screen after a view with the track on is
// the screen after the same view with it off.
struct TrackCase {
  const char* name;
  std::vector<std::uint8_t> script;
};

class ViewerTrack : public ::testing::TestWithParam<TrackCase> {
 protected:
  static Framebuffer screenAfterView(bool trackOn) {
    HeadlessRun h;
    startFlight(h.run);
    drawMapBackground(h.run);
    const Spot spots[] = {
        {60, 0, 270, 0.5}, {61, 0, 270, 0.5},  {61, 0, 271, 0.5},  // two on one pixel
        {-30, 20, 200, 1}, {-31, 21, 200, 1},  {-600, -400, 0, 2}, {700, 90, 90, 1},
        {100, 300, 90, 1}, {20, -150, 180, 1}, {0, 0, 90, 0},      {10, 5, 90, 0.2},
    };
    recordSpots(h.run, spots);
    h.run.state.switches.trackOn = trackOn;
    h.script(GetParam().script);
    viewFlight(h.run);
    return h.run.g.frame();
  }

  // Colours under the track, so that flipping and flipping back are seen on more than black.
  static void drawMapBackground(norvane::Run& run) {
    const WriteMode mode = run.g.writeMode();
    run.g.setWriteMode(WriteMode::Copy);
    for (int i = 0; i < 16; ++i) {
      run.g.setColor(i);
      run.g.line(0, 100 + i, run.g.getMaxX(), 180 - i);
      run.g.line(150 + i, 0, 60 + i, run.display.mapBottomY);
    }
    run.g.setWriteMode(mode);
  }
};

TEST_P(ViewerTrack, LeavesTheScreenAsTheViewWithoutTrack) {
  const Framebuffer withTrack = screenAfterView(true);
  const Framebuffer withoutTrack = screenAfterView(false);
  ASSERT_EQ(withTrack.pixels.size(), withoutTrack.pixels.size());
  int differing = 0;
  std::string first;
  for (int y = 0; y < withTrack.height; ++y) {
    for (int x = 0; x < withTrack.width; ++x) {
      if (withTrack.at(x, y) == withoutTrack.at(x, y)) continue;
      if (differing++ == 0) {
        first = "first at " + std::to_string(x) + "," + std::to_string(y) + ": expected " +
                std::to_string(withoutTrack.at(x, y)) + ", saw " +
                std::to_string(withTrack.at(x, y));
      }
    }
  }
  if (differing != 0) {
    const std::string shot = test_support::saveFailurePicture(
        withTrack, std::string("viewer_track_") + GetParam().name + ".png");
    ADD_FAILURE() << differing << " pixels differ, " << first << " (screen written to " << shot
                  << ")";
  }
}

const TrackCase kTrackCases[] = {
    {"CompleteView", {}},
    {"FastView", {'F'}},
    {"StoppedView", {1, 0, 2, 'V'}},
    {"StoppedOnTheLastSample", {1, 0, 9, 'V'}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewerTrack, ::testing::ValuesIn(kTrackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Viewer, TrackDotsInvertThePixelsOfTheSamples) {
  record({{60, 0}, {70, 10}, {70, 10}, {80, -20}});
  Graphics& g = h.run.g;
  const int cx = h.run.panel.mapCentreX;
  const int cy = h.run.panel.mapCentreY;
  g.putPixel(cx + 60, cy, 2);
  const int before70 = g.getPixel(cx + 70, cy + 10);
  const int before80 = g.getPixel(cx + 80, cy - 20);
  // As a complete view leaves it: the cursor on the first sample, so every sample is flipped.
  h.run.state.recorder.flightCursor = h.run.state.recorder.flightHead;
  flipTrackPixels(h.run);
  EXPECT_EQ(g.getPixel(cx + 60, cy), 2 ^ 15);
  EXPECT_EQ(g.getPixel(cx + 70, cy + 10), before70);  // flipped twice
  EXPECT_EQ(g.getPixel(cx + 80, cy - 20), before80 ^ 15);
  EXPECT_EQ(h.run.state.recorder.flightCursor, h.run.state.recorder.flightHead);
}

// ---- The heading card after replaying a full recorder ----

constexpr double kDegreeAPass = 1;

// Flies a turn of a degree a pass from `startHeading`, recording every pass, until the recorder
// is full; gives the number of samples it holds.
std::size_t recordTurnUntilFull(HeadlessRun& h, double startHeading) {
  startFlight(h.run);
  AircraftState& aircraft = h.run.state.aircraft;
  aircraft.heading = startHeading;
  aircraft.turnRate = kDegreeAPass;
  aircraft.thrust = 0.5;
  h.run.state.recorder.recording = true;
  while (h.run.state.recorder.recording)
    runPassAfterCommand(h.run);
  const RecorderState& recorder = h.run.state.recorder;
  std::size_t samples = 0;
  const FlightSample* sample = recorder.flightHead;
  do {
    ++samples;
    sample = sample->next;
  } while (sample != recorder.flightHead);
  return samples;
}

// The text of `cells` cells from (x, y), seen in one colour alone: what the pilot reads there,
// whatever else runs across it. '?' for a cell that is no character.
std::string readInColour(const Framebuffer& frame, int x, int y, int cells, int colour) {
  std::string text;
  for (int cell = 0; cell < cells; ++cell) {
    GlyphRows seen{};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (frame.at(x + 8 * cell + column, y + row) == colour)
          seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80U >> column);
      }
    }
    char found = '?';
    for (int code = 33; code <= 126; ++code) {
      if (glyphRows(static_cast<unsigned char>(code)) == seen) found = static_cast<char>(code);
    }
    text.push_back(found);
  }
  return text;
}

// The twelve labels, read in white at the places the card gives them for the state's heading.
std::vector<std::string> cardLabelsAsRead(const norvane::Run& run) {
  const PanelAnchors& p = run.panel;
  const std::int64_t turn = 180 - std::lround(run.state.aircraft.heading);
  std::vector<std::string> labels;
  for (const char* label : {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"}) {
    const int length = static_cast<int>(std::string(label).size());
    const std::int64_t cardValue = 30 * static_cast<std::int64_t>(labels.size());
    const ScreenPoint d = run.tables.tablePoint(0, 0, cardValue + 270 + turn, p.dialRadius, 0.78);
    labels.push_back(readInColour(run.g.frame(), p.diCentreX + 2 + d.x - 5 * length,
                                  p.diCentreY + d.y - 3, length, kWhite));
  }
  return labels;
}

// A degree either side of 270 the W stands a column off the lubber line's middle, where the line
// once took out the strokes that make it a W and it read as an N.
TEST(ViewerCard, AfterAFullRecorderIsReplayedEveryLabelReads) {
  const std::vector<std::string> card = {"N", "3",  "6",  "E", "12", "15",
                                         "S", "21", "24", "W", "30", "33"};
  Settings smallHeap;
  smallHeap.heapBytes = 65536;
  for (const Adapter adapter : test_support::kAdapters) {
    for (const double pilotHeading : {269.0, 271.0}) {
      SCOPED_TRACE(std::string(test_support::adapterName(adapter)) + " ending on " +
                   std::to_string(pilotHeading));
      HeadlessRun counting(adapter, demoEdition(), smallHeap);
      const auto samples = static_cast<double>(recordTurnUntilFull(counting, 0));
      // The last sample is taken `samples` degrees after the start.
      const double wanted = pilotHeading - 180;
      const double start = std::fmod(std::fmod(wanted - samples, 360) + 360, 360);
      HeadlessRun h(adapter, demoEdition(), smallHeap);
      recordTurnUntilFull(h, start);
      ASSERT_EQ(messageLine(h.run), "MEM FULL");
      h.script({});
      viewFlight(h.run);
      ASSERT_EQ(messageLine(h.run), "VIEW DONE");
      ASSERT_EQ(h.run.state.aircraft.heading, wanted);
      EXPECT_EQ(cardLabelsAsRead(h.run), card);
    }
  }
}

}  // namespace
}  // namespace norvane
