/*
 * Checks how flight samples are stored, rounded and freed, and when the main loop takes them.
 * Samples form a ring linked both ways, with flightHead at the oldest and flightCursor at the
 * newest; both are null when there is no flight. The first tests call recordSample directly, while
 * those on the RecorderFlight fixture fly whole passes and let a key script switch recording on
 * and off. The memory tests compare the heap's total free space before and after, so a single
 * block left behind makes them fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "commands/controls.h"
#include "platform/real48.h"
#include "programs/main_loop.h"
#include "recording/flight_recorder.h"
#include "sim/start_values.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;
using test_support::messageLine;

// The recorded flight from its head, checking on the way that the ring is linked both ways.
std::vector<FlightSample> recordedFlight(const RecorderState& recorder) {
  // The checks in here are EXPECT, as gtest's ASSERT macros can only be used in functions that
  // return void.
  std::vector<FlightSample> flight;
  const FlightSample* sample = recorder.flightHead;
  if (sample == nullptr) {
    EXPECT_EQ(recorder.flightCursor, nullptr);
    return flight;
  }
  // The body runs before the head is compared, because in a ring the walk starts and ends at the
  // same sample. The size limit stops the walk if a broken link never leads back to the head.
  do {
    EXPECT_EQ(sample->next->prev, sample);
    flight.push_back(*sample);
    sample = sample->next;
  } while (sample != recorder.flightHead && flight.size() < 100000);
  return flight;
}

TEST(RecorderList, KeepsTheSamplesInARingWithTheCursorAtTheTail) {
  HeadlessRun h;
  setStartValues(h.run);
  RecorderState& recorder = h.run.state.recorder;
  for (const double x : {10.0, 20.0, 30.0}) {
    h.run.state.aircraft.aircraftX = x;
    recordSample(h.run);
    // Each new sample goes in between the old tail and the head and becomes the cursor, so these
    // three relations must hold after every call, not just at the end.
    EXPECT_EQ(recorder.flightCursor->x, x);
    EXPECT_EQ(recorder.flightCursor->next, recorder.flightHead);
    EXPECT_EQ(recorder.flightHead->prev, recorder.flightCursor);
  }
  const std::vector<FlightSample> flight = recordedFlight(recorder);
  ASSERT_EQ(flight.size(), 3U);
  EXPECT_EQ(flight[0].x, 10);
  EXPECT_EQ(flight[1].x, 20);
  EXPECT_EQ(flight[2].x, 30);
}

TEST(RecorderList, AFirstSampleIsARingOfOne) {
  HeadlessRun h;
  setStartValues(h.run);
  recordSample(h.run);
  const FlightSample* first = h.run.state.recorder.flightHead;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(h.run.state.recorder.flightCursor, first);
  EXPECT_EQ(first->next, first);
  EXPECT_EQ(first->prev, first);
}

// One quantity of the state, the sample field it ends up in and the stored value. The name becomes
// part of the gtest test name, so it must be unique and made of letters, digits and underscores.
struct SampleCase {
  const char* name;
  std::function<void(SimulationState&)> set;
  std::int16_t FlightSample::*field;
  std::int16_t expected;
};

class SampleValues : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleValues, AreRoundedAndKeptIn16Bits) {
  HeadlessRun h;
  setStartValues(h.run);
  GetParam().set(h.run.state);
  recordSample(h.run);
  ASSERT_NE(h.run.state.recorder.flightCursor, nullptr);
  EXPECT_EQ(h.run.state.recorder.flightCursor->*GetParam().field, GetParam().expected);
}

const SampleCase kSampleCases[] = {
    {"XHalfAwayFromZero", [](SimulationState& s) { s.aircraft.aircraftX = 2.5; }, &FlightSample::x,
     3},
    {"YHalfAwayFromZero", [](SimulationState& s) { s.aircraft.aircraftY = -2.5; }, &FlightSample::y,
     -3},
    {"Heading", [](SimulationState& s) { s.aircraft.heading = 359.6; }, &FlightSample::heading,
     360},
    {"RelativeBearing", [](SimulationState& s) { s.radio.relativeBearing = -178.4; },
     &FlightSample::relativeBearing, -178},
    {"CdiAngle", [](SimulationState& s) { s.radio.cdiAngle = -1620.5; }, &FlightSample::cdiAngle,
     -1621},
    {"StationDistance", [](SimulationState& s) { s.radio.stationDistance = 140.49; },
     &FlightSample::stationDistance, 140},
    {"Obs", [](SimulationState& s) { s.radio.obs = 271; }, &FlightSample::obs, 271},
    {"WindDirection", [](SimulationState& s) { s.wind.windDirection = 5; },
     &FlightSample::windDirection, 5},
    {"ThrustInHundredths", [](SimulationState& s) { s.aircraft.thrust = -0.125; },
     &FlightSample::thrust, -13},
    {"WindSpeedInThousandths", [](SimulationState& s) { s.wind.windSpeed = 0.0625; },
     &FlightSample::windSpeed, 63},
    {"JustBeyond16BitsWraps", [](SimulationState& s) { s.aircraft.aircraftX = 32768; },
     &FlightSample::x, -32768},
    {"KeepsTheLow16Bits", [](SimulationState& s) { s.aircraft.aircraftY = -65537; },
     &FlightSample::y, -1},
    {"ThrustBeyond16BitsWraps", [](SimulationState& s) { s.aircraft.thrust = 655.37; },
     &FlightSample::thrust, 1},
    // The largest reals are whole multiples of 65536: their low 16 bits are 0.
    {"LargestRealHasNoLowBits", [](SimulationState& s) { s.aircraft.aircraftX = largestReal48(); },
     &FlightSample::x, 0},
    {"LargestNegativeThrust", [](SimulationState& s) { s.aircraft.thrust = -largestReal48(); },
     &FlightSample::thrust, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SampleValues, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderMemory, EraseGivesEveryBlockBack) {
  HeadlessRun h;
  setStartValues(h.run);
  // Measured after the run is set up, so that the difference comes from the samples alone.
  const std::int64_t freeBefore = h.machine.heap().totalFree();
  h.run.state.recorder.recording = true;
  for (int i = 0; i < 50; ++i)
    recordSample(h.run);
  EXPECT_LT(h.machine.heap().totalFree(), freeBefore);
  eraseFlight(h.run);
  EXPECT_EQ(h.machine.heap().totalFree(), freeBefore);
  EXPECT_EQ(h.run.state.recorder.flightHead, nullptr);
  EXPECT_EQ(h.run.state.recorder.flightCursor, nullptr);
  EXPECT_FALSE(h.run.state.recorder.recording);
}

TEST(RecorderMemory, ARunThatEndsWithAFlightGivesItsBlocksBack) {
  Settings settings;
  settings.video = Video::Headless;
  std::ostringstream text;
  Machine machine(settings, makeHeadlessBackend(), makeDiskFiles(), text, false);
  const std::int64_t freeBefore = machine.heap().totalFree();
  {
    // The inner block ends the run while the machine and its heap are still there to be measured.
    // The name needs its namespace because a plain Run inside a test body finds gtest's own member
    // function.
    norvane::Run run(machine, demoEdition());
    for (int i = 0; i < 10; ++i)
      recordSample(run);
    EXPECT_LT(machine.heap().totalFree(), freeBefore);
  }
  EXPECT_EQ(machine.heap().totalFree(), freeBefore);
}

TEST(RecorderMemory, MemFullStopsRecordingKeepsTheFlightAndRStartsAgainAtOnce) {
  Settings settings;
  settings.heapBytes = 65536;
  HeadlessRun h(Adapter::Vga, demoEdition(), settings);
  setStartValues(h.run);
  RecorderState& recorder = h.run.state.recorder;
  recorder.recording = true;
  const std::int64_t freeAtStart = h.machine.heap().totalFree();
  std::size_t samplesTaken = 0;
  std::int64_t leastFreeForASample = freeAtStart;
  std::int64_t freeWhenStopped = 0;
  // Free memory is read before each call, since that is what the recorder has to decide on. A
  // sample needs more than 16384 bytes free; the call that finds fewer stores nothing and switches
  // recording off, so it is not counted as a sample. The limit on the count ends the loop if
  // recording never stops.
  while (recorder.recording && samplesTaken < 100000) {
    const std::int64_t freeBefore = h.machine.heap().totalFree();
    h.run.state.aircraft.aircraftX += 1;
    recordSample(h.run);
    if (recorder.recording) {
      ++samplesTaken;
      leastFreeForASample = std::min(leastFreeForASample, freeBefore);
    } else {
      freeWhenStopped = freeBefore;
    }
  }
  EXPECT_FALSE(recorder.recording);
  EXPECT_GT(leastFreeForASample, 16384);
  EXPECT_LE(freeWhenStopped, 16384);
  EXPECT_GT(samplesTaken, 0U);
  EXPECT_EQ(recordedFlight(recorder).size(), samplesTaken);
  EXPECT_EQ(messageLine(h.run), "MEM FULL");

  h.script({'R'});
  handleControls(h.run);
  EXPECT_TRUE(recorder.recording);
  EXPECT_EQ(messageLine(h.run), "RECORD ON");
  // R has freed the whole old flight before the first new sample is taken; otherwise the memory
  // would still be too low and recording would stop again at once.
  EXPECT_EQ(h.machine.heap().totalFree(), freeAtStart);
  recordSample(h.run);
  EXPECT_TRUE(recorder.recording);
  EXPECT_EQ(recordedFlight(recorder).size(), 1U);
}

// A flight on the whole program: the script drives the passes, the map aircraft takes the
// samples.
class RecorderFlight : public ::testing::Test {
 protected:
  void start(std::vector<std::uint8_t> script) {
    startFlight(h.run);
    h.script(std::move(script));
  }
  void passes(int count) {
    for (int pass = 0; pass < count; ++pass)
      runPass(h.run);
  }
  std::size_t samples() const { return recordedFlight(h.run.state.recorder).size(); }

  HeadlessRun h;
};

// The first pass of the flight redraws the aircraft; a wait of 5 lets it settle before R comes
// in pass 7.
std::vector<std::uint8_t> afterSettling(std::vector<std::uint8_t> rest) {
  // The bytes are a wait command, 1, followed by its count with the high byte first. A wait of n
  // holds back the next command for n + 1 passes, so 5 takes passes 1 to 6.
  rest.insert(rest.begin(), {1, 0, 5});
  return rest;
}

TEST_F(RecorderFlight, StandingStillRecordsNothing) {
  // The closing wait of 256 outlasts the 200 passes, so the script does not run out during the
  // test.
  start(afterSettling({'R', 1, 1, 0}));
  passes(7 + 200);
  EXPECT_TRUE(h.run.state.recorder.recording);
  EXPECT_EQ(samples(), 0U);
}

TEST_F(RecorderFlight, TheFirstSampleComesWithTheFirstVisibleChange) {
  start(afterSettling({'R', 1, 0, 20}));
  passes(7 + 3);
  EXPECT_EQ(samples(), 0U);
  h.run.state.aircraft.aircraftX = 50.4;  // still drawn at 50
  passes(1);
  EXPECT_EQ(samples(), 0U);
  h.run.state.aircraft.aircraftX = 50.6;
  passes(1);
  ASSERT_EQ(samples(), 1U);
  EXPECT_EQ(h.run.state.recorder.flightHead->x, 51);
  h.run.state.aircraft.turnRate = 1;  // a turn on the spot is a change as well
  passes(1);
  EXPECT_EQ(samples(), 2U);
}

TEST_F(RecorderFlight, WithTheAircraftDisplayOffEveryPassRecords) {
  // A in the first pass: the symbol keeps the position it was last drawn for, the start's 0, 0.
  start({'A', 'R', 1, 0, 100});
  passes(2 + 30);
  // R comes in pass 2 and that pass already records, which makes 31 samples for passes 2 to 32.
  EXPECT_EQ(samples(), 31U);
}

TEST_F(RecorderFlight, RAfterAStoppedRecordingStartsAFreshFlight) {
  // Recording from pass 7 until R in pass 30, and again from pass 36; a pixel a pass.
  start(afterSettling({'R', 1, 0, 21, 'R', 1, 0, 4, 'R', 1, 0, 200}));
  h.run.state.aircraft.thrust = 1;
  passes(40);
  const std::vector<FlightSample> flight = recordedFlight(h.run.state.recorder);
  // The waits of 21 and 4 take 22 and 5 passes, which puts the R keys in passes 7, 30 and 36. Only
  // passes 36 to 40 are left in the flight, and its first sample lies 36 pixels from the starting
  // x of 50, so nothing of the first recording remains.
  ASSERT_EQ(flight.size(), 5U);
  EXPECT_EQ(flight.front().x, 50 + 36);
}

TEST_F(RecorderFlight, EWhileRecordingLeavesNothingToView) {
  start(afterSettling({'R', 1, 0, 10, 'E', 1, 0, 10, 'V', 1, 0, 100}));
  h.run.state.aircraft.thrust = 1;
  // R comes in pass 7, E in pass 19 and V in pass 31, so the message checked below is the answer
  // to V in the very last pass. The aircraft moves all the time, so a recording that E had not
  // stopped would have filled the flight again by then.
  passes(31);
  EXPECT_FALSE(h.run.state.recorder.recording);
  EXPECT_EQ(samples(), 0U);
  EXPECT_EQ(messageLine(h.run), "NO FLIGHT");
}

}  // namespace
}  // namespace norvane
