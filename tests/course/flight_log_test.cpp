#include "training/flight_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "grading/exercise.h"
#include "grading/results_file.h"
#include "tests/support/temp_folder.h"
#include "training/exercise_runner.h"

namespace norvane::training {
namespace {

// A flight with every kind of input: turns, airspeed, OBS, station, stopwatch, map, course
// line, a stick set up away from its defaults, a pause with the OBS turned during it and the
// end asked for; each pass's last state kept as the live flight had it. Every field of the
// state leaves its start value somewhere, so a field the log leaves out shows in the
// comparison, which is the compiler's of every field, not the log's own list.
class LoggedFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    const grading::Exercise exercise =
        *grading::parseExerciseCode("HOLD-VOR-R090-RIGHT-TEARDROP-S3-WIND200/17").exercise;
    TrainerState state = startState(exercise);
    state.stick = {false, true, 190, 215, 180, 230};
    logger_.record(state);
    live_[state.passes] = state;
    for (int loop = 0; loop < 9000; ++loop) {
      if (loop == 100) state.aircraft.turnRate = kStandardRate;
      if (loop == 1300) state.aircraft.turnRate = -1.5;
      if (loop == 2000) state.aircraft.airspeed = 120;
      if (loop == 2500) state.stopwatch.running = true;
      if (loop == 3000) state.paused = true;
      if (loop > 3000 && loop < 3100 && loop % 10 == 0) state.obs = std::fmod(state.obs, 360) + 1;
      if (loop == 3100) state.paused = false;
      if (loop == 4000) state.selectedStation = 1;
      if (loop == 5000) state.mapAircraftOn = state.mapUsed = true;
      if (loop == 6000) state.omniOn = true;
      if (loop == 7000) state.aircraft.turnRate = 0;
      if (loop == 8999) state.endRequested = true;
      if (!state.paused) freePass(state);
      logger_.record(state);
      live_[state.passes] = state;
    }
  }

  FlightLogger logger_{"HOLD-VOR-R090-RIGHT-TEARDROP-S3-WIND200/17", "FAA"};
  std::map<std::int64_t, TrainerState> live_;
};

TEST_F(LoggedFlight, GivesBackEveryPassExactlyFromFewStates) {
  const FlightLog& log = logger_.log();
  EXPECT_EQ(log.lastPass, live_.rbegin()->first);
  EXPECT_LT(log.states.size(), 40u) << "inputs and keyframes only";
  for (const auto& [pass, state] : live_)
    ASSERT_EQ(stateAtPass(log, pass), state) << "pass " << pass;
  EXPECT_EQ(stateAtPass(log, 3000).obs, live_.at(3000).obs) << "the last state of a paused pass";
}

TEST_F(LoggedFlight, ReadsBackExactlyFromItsSavedFile) {
  test_support::TempFolder data("flight-log");
  std::string error;
  FlightLog withAnswer = logger_.log();
  withAnswer.answers.push_back({61.5, 4.25});
  std::string kept;
  ASSERT_EQ(saveFlightLog(data.path(), withAnswer, "2026-12-20T08:15:00Z", kept, error), Kept::Yes)
      << error;
  const std::optional<std::string> name = kept;
  EXPECT_EQ(*name, "2026-12-20T08-15-00Z-HOLD-VOR-R090-RIGHT-TEARDROP-S3-WIND200_17.log");
  std::string second;
  ASSERT_EQ(saveFlightLog(data.path(), logger_.log(), "2026-12-20T08:15:00Z", second, error),
            Kept::Yes);
  EXPECT_NE(second, *name) << "a second attempt in the same second keeps the first";

  // The results line names its log.
  grading::ResultRecord record;
  record.code = logger_.log().code;
  record.flightLog = *name;
  const std::filesystem::path resultsFile = grading::resultsFilePath(data.path());
  ASSERT_EQ(grading::appendResult(resultsFile, record, error), Kept::Yes) << error;
  const grading::ReadResults results = grading::readResults(resultsFile);
  ASSERT_EQ(results.records.size(), 1u);
  EXPECT_EQ(results.records[0].flightLog, *name);

  const ParsedFlightLog read = loadFlightLog(data.path(), results.records[0].flightLog);
  ASSERT_TRUE(read.log) << read.error;
  EXPECT_EQ(read.log->answers.size(), 1u);
  EXPECT_EQ(read.log->answers.at(0).value, 4.25);
  ASSERT_TRUE(read.log) << read.error;
  EXPECT_EQ(read.log->code, logger_.log().code);
  EXPECT_EQ(read.log->standard, "FAA");
  for (const auto& [pass, state] : live_)
    ASSERT_EQ(stateAtPass(*read.log, pass), state) << "pass " << pass;
}

TEST_F(LoggedFlight, ADamagedOrForeignLogIsRefusedWithAReason) {
  const std::string text = flightLogText(logger_.log());
  const std::size_t firstState = text.find("\nstate ") + 1;
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "not a flight log"},
      {text.substr(0, text.size() - 4), "the flight log is cut off"},
      {std::string(text).replace(text.find("last "), 5, "lost "),
       "the flight log's heading is damaged"},
      {std::string(text).insert(firstState + 6, "x"), "line 5 of the flight log is damaged"},
      {std::string(text).insert(
           firstState, text.substr(firstState, text.find('\n', firstState) - firstState + 1)),
       "line 6 of the flight log is damaged"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseFlightLog(c.text).error, c.error);

  // Numbers the world cannot hold, and gaps longer than a keyframe, are refused as damage.
  FlightLog odd = logger_.log();
  odd.states[1].aircraft.heading = std::nan("");
  EXPECT_EQ(parseFlightLog(flightLogText(odd)).error, "line 6 of the flight log is damaged");
  FlightLog gap = logger_.log();
  gap.lastPass += kLogKeyframePasses + 1;
  EXPECT_EQ(parseFlightLog(flightLogText(gap)).error, "the flight log is cut off");

  test_support::TempFolder data("flight-log");
  std::ofstream(data.path() / "secret.log") << text;
  for (const char* name : {"../secret.log", ".log", "flights/x.log", "x.txt"})
    EXPECT_EQ(loadFlightLog(data.path(), name).error, "no flight log of that name is kept") << name;

  // A log that cannot be read says why: missing, or a folder in its place.
  std::filesystem::create_directories(flightLogFolder(data.path()) / "folder.log");
  EXPECT_EQ(loadFlightLog(data.path(), "folder.log").error,
            "the flight log cannot be read: Is a directory");
  EXPECT_EQ(loadFlightLog(data.path(), "gone.log").error,
            "the flight log cannot be read: No such file or directory");
}

// A descent and a level-off where altitude is flown: the log keeps the altitude and the
// vertical speed exactly; a level flight's lines stay as they were before altitude, so the
// logs written then still read.
TEST(FlightLogWithAltitude, ReadsBackExactlyAndLevelLogsKeepTheirOldLines) {
  const grading::Exercise exercise = *grading::parseExerciseCode("VOR-R045-TO-I60-S4821").exercise;
  TrainerState state = startState(exercise);
  state.altitudeFlown = true;
  state.aircraft.altitude = 3000;
  FlightLogger logger("VOR-R045-TO-I60-S4821", "EASA");
  std::map<std::int64_t, TrainerState> live;
  logger.record(state);
  live[state.passes] = state;
  for (int loop = 0; loop < 7000; ++loop) {
    if (loop == 200) state.aircraft.verticalSpeed = -500;
    if (loop == 6200) state.aircraft.verticalSpeed = 0;  // a minute down
    freePass(state);
    logger.record(state);
    live[state.passes] = state;
  }
  EXPECT_NEAR(live.rbegin()->second.aircraft.altitude, 2500, 1e-6);
  const ParsedFlightLog read = parseFlightLog(flightLogText(logger.log()));
  ASSERT_TRUE(read.log) << read.error;
  for (const auto& [pass, flown] : live)
    ASSERT_EQ(stateAtPass(*read.log, pass), flown) << "pass " << pass;

  // The same flight level: its state lines end where they always did.
  TrainerState level = startState(exercise);
  FlightLogger levelLogger("VOR-R045-TO-I60-S4821", "EASA");
  levelLogger.record(level);
  const std::string levelText = flightLogText(levelLogger.log());
  const std::string text = flightLogText(logger.log());
  const auto fieldsOfFirstState = [](const std::string& log) {
    const std::size_t from = log.find("\nstate ") + 1;
    const std::string line = log.substr(from, log.find('\n', from) - from);
    return std::count(line.begin(), line.end(), ' ');
  };
  EXPECT_EQ(fieldsOfFirstState(levelText), 23) << "the fields of a log before altitude";
  EXPECT_EQ(fieldsOfFirstState(text), 26);

  // Altitude fields on the line of a level flight are damage, not a flight to guess at.
  const std::size_t from = levelText.find("\nstate ") + 1;
  const std::size_t lineEnd = levelText.find('\n', from);
  EXPECT_EQ(parseFlightLog(std::string(levelText).insert(lineEnd, " 0 0x1p+0 0x0p+0")).error,
            "line 5 of the flight log is damaged");
  EXPECT_EQ(parseFlightLog(std::string(levelText).insert(lineEnd, " 1 inf 0x0p+0")).error,
            "line 5 of the flight log is damaged");
}

}  // namespace
}  // namespace norvane::training
