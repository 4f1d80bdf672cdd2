// Each instrument failed and restored: what the panel shows, what the flight log keeps and
// replays, which criteria are judged while it is failed, and the pilot's report of it.
#include "training/instrument_failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grading/criterion_table.h"
#include "grading/failure_grading.h"
#include "grading/grade.h"
#include "grading/results_file.h"
#include "platform/keys.h"
#include "tests/support/process_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "textbook_flights.h"
#include "training/flight_log.h"
#include "training/trainer_panel.h"

namespace norvane::training {
namespace {

using grading::CriterionId;
using grading::Instrument;

constexpr int kNeedle = 14;

// South-west of a station that sends everything, heading 030 with the OBS on 045 inbound.
TrainerState cruising() {
  TrainerState state;
  state.aircraft.position = {-2, -3};
  state.aircraft.heading = 30;
  state.obs = 45;
  return state;
}

const grading::Station kStation{"KARNO", {0, 0}, grading::StationKind::VorDmeNdb};

struct FailureCase {
  Instrument instrument;
  // A textbook flight with a criterion read off the instrument.
  std::string code;
  std::function<void(WorldPilot&, grading::Standard)> flight;
  CriterionId criterion;
  // What the failed panel reads, against the working one.
  std::function<void(const PanelReadings& failed, const PanelReadings& working)> reads;
  // What the pilot sees of the failed panel on the screen.
  std::function<void(const Run& run, const Framebuffer& frame)> shows;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
  *out << grading::instrumentName(row.instrument);
}

std::vector<FailureCase> failureCases() {
  return {
      {Instrument::Vor, "VOR-R135-TO-I45-S21", trackCleared, CriterionId::LargestDeviation,
       [](const PanelReadings& failed, const PanelReadings& working) {
         EXPECT_NE(working.vorFlag, VorFlag::Off);
         EXPECT_EQ(failed.vorFlag, VorFlag::Off);
         EXPECT_EQ(failed.dmeTenths, working.dmeTenths) << "the DME is a receiver of its own";
       },
       [](const Run& run, const Framebuffer& frame) {
         EXPECT_EQ(test_support::readScreenText(frame, run.panel.vorCentreX + 34,
                                                run.panel.vorCentreY - 30, 3),
                   "OFF");
       }},
      {Instrument::Adf, "NDB-B045-TO-I45-S23", trackCleared, CriterionId::LargestDeviation,
       [](const PanelReadings& failed, const PanelReadings& working) {
         EXPECT_NE(working.adfNeedle, kParkedAdfNeedle);
         EXPECT_TRUE(failed.adfFailed);
         EXPECT_EQ(failed.adfNeedle, kParkedAdfNeedle);
       },
       [](const Run& run, const Framebuffer& frame) {
         EXPECT_EQ(test_support::readScreenText(frame, run.panel.adfCentreX - 24,
                                                run.panel.adfCentreY - 30, 6),
                   "NO NDB");
         EXPECT_EQ(frame.at(run.panel.adfCentreX + 60, run.panel.adfCentreY), kNeedle)
             << "parked on the right wing tip";
       }},
      {Instrument::Dme, "ARC-R090-D10-R180-S5",
       [](WorldPilot& p, grading::Standard standard) { flyArc(p, standard); },
       CriterionId::ArcDistance,
       [](const PanelReadings& failed, const PanelReadings& working) {
         EXPECT_GE(working.dmeTenths, 0);
         EXPECT_EQ(failed.dmeTenths, -1);
         EXPECT_EQ(failed.vorFlag, working.vorFlag);
       },
       [](const Run& run, const Framebuffer& frame) {
         EXPECT_EQ(test_support::readScreenText(frame, run.panel.diCentreX - 16,
                                                run.panel.diCentreY + 40, 4),
                   "--.-");
       }},
      {Instrument::HeadingIndicator, "HOLD-VOR-R160-RIGHT-DIRECT-S26",
       [](WorldPilot& p, grading::Standard standard) { flyHold(p, standard); },
       CriterionId::OutboundHeading,
       [](const PanelReadings& failed, const PanelReadings& working) {
         EXPECT_TRUE(failed.headingFailed);
         EXPECT_EQ(failed.heading, working.heading) << "stopped where it failed";
       },
       [](const Run& run, const Framebuffer& frame) {
         int red = 0;
         for (int dy = -20; dy <= 20; ++dy)
           for (int dx = -20; dx <= 20; ++dx)
             red += frame.at(run.panel.diCentreX + dx, run.panel.diCentreY + dy) == kRed ? 1 : 0;
         EXPECT_GT(red, 20) << "the red cross over the card";
       }},
  };
}

class EachFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EachFailure, ThePanelShowsItFailedAndAsBeforeWhenRestored) {
  const FailureCase& row = GetParam();
  test_support::HeadlessRun screen(Adapter::Vga, trainerEdition());
  PanelMemory memory;
  drawTrainerPanel(screen.run, memory);
  TrainerState state = cruising();
  const PanelReadings working = readPanel(screen.run, state, kStation, std::nullopt, false);
  updateTrainerPanel(screen.run, memory, working, AdfCard::Fixed);
  const Framebuffer before = screen.run.g.frame();

  setFailed(state.failures, row.instrument, true, state.aircraft.heading);
  const PanelReadings failed = readPanel(screen.run, state, kStation, std::nullopt, false);
  row.reads(failed, working);
  updateTrainerPanel(screen.run, memory, failed, AdfCard::Fixed);
  EXPECT_FALSE(screen.run.g.frame().pixels == before.pixels);
  row.shows(screen.run, screen.run.g.frame());

  // The aircraft turns on: only a stopped heading indicator (and the RMI's card with it) keeps
  // the heading where it failed.
  TrainerState turned = state;
  turned.aircraft.heading = 120;
  const PanelReadings afterTurn = readPanel(screen.run, turned, kStation, std::nullopt, false);
  EXPECT_EQ(afterTurn.heading == failed.heading, row.instrument == Instrument::HeadingIndicator);

  setFailed(state.failures, row.instrument, false, state.aircraft.heading);
  const PanelReadings restored = readPanel(screen.run, state, kStation, std::nullopt, false);
  EXPECT_EQ(restored, working);
  updateTrainerPanel(screen.run, memory, restored, AdfCard::Fixed);
  EXPECT_TRUE(screen.run.g.frame().pixels == before.pixels) << "nothing of the failure is left";
}

// A flight of a minute: the instructor fails the instrument at 10 s, the pilot turns and
// reports it at 15 s, and it works again at 40 s. The log read back from its text gives every
// pass of the live flight, and the same failures, restorations and report.
TEST_P(EachFailure, TheLogKeepsItAndTheReplayIsTheLiveFlight) {
  const Instrument instrument = GetParam().instrument;
  const grading::Exercise exercise = *grading::parseExerciseCode("VOR-R045-TO-I60-S4821").exercise;
  TrainerState state = startState(exercise);
  FlightLogger logger(grading::exerciseCode(exercise), "FAA");
  grading::Track live;
  std::vector<TrainerState> passes{state};
  logger.record(state);
  for (int pass = 1; pass <= 60 * kPassesPerSecond; ++pass) {
    const InstrumentFailures before = state.failures;
    if (pass == 10 * kPassesPerSecond || pass == 40 * kPassesPerSecond)
      toggleByInstructor(state.failures, instrument, state.aircraft.heading);
    if (pass == 12 * kPassesPerSecond) applyPilotKey(state, '4');
    if (pass == 15 * kPassesPerSecond) applyPilotKey(state, kReportFailureKey);
    if (pass == 20 * kPassesPerSecond) applyPilotKey(state, '5');
    freePass(state);
    noteFailureChanges(before, state.failures, secondsFlown(state), live);
    logger.record(state);
    passes.push_back(state);
  }
  const ParsedFlightLog read = parseFlightLog(flightLogText(logger.log()));
  ASSERT_TRUE(read.log) << read.error;
  for (const TrainerState& at : passes)
    ASSERT_TRUE(sameState(stateAtPass(*read.log, at.passes), at)) << at.passes;
  const grading::Track replayed = logTrack(*read.log);
  EXPECT_EQ(replayed.failureChanges, live.failureChanges);
  EXPECT_EQ(replayed.failureReports, live.failureReports);
  ASSERT_EQ(live.failureChanges.size(), 2u);
  EXPECT_EQ(live.failureChanges[0], (grading::FailureChange{10, instrument, true, true}))
      << "failed by the instructor's key";
  EXPECT_FALSE(live.failureChanges[1].failed);
  EXPECT_EQ(live.failureReports, std::vector<double>{15});
  EXPECT_TRUE(changedByInstructor(passes.back().failures));
  EXPECT_TRUE(grading::changedByInstructor(replayed)) << "the attempt is flagged";

  // The heading indicator stopped at 10 s while the aircraft turned on.
  const TrainerState turning = stateAtPass(*read.log, 18 * kPassesPerSecond);
  const bool stopped = instrument == Instrument::HeadingIndicator;
  EXPECT_EQ(headingShown(turning.failures, turning.aircraft.heading) == exercise.startHeading,
            stopped);

  const grading::Grade grade =
      grading::gradeAttempt(exercise, grading::Standard::Faa, replayed, false);
  const grading::EventKind failedKind = grading::failureEventKind(instrument, true);
  EXPECT_TRUE(std::any_of(grade.events.begin(), grade.events.end(),
                          [&](const grading::Event& e) { return e.kind == failedKind; }));
}

// The criterion read off the instrument: judged on the textbook flight, and with the same
// flight flown with the instrument failed from the start, not judged and not counted.
TEST_P(EachFailure, TheCriterionReadOffItIsNotJudgedWhileItIsFailed) {
  const FailureCase& row = GetParam();
  for (const grading::Standard standard : {grading::Standard::Faa, grading::Standard::Easa}) {
    const std::string failing =
        row.code + "-FAIL" + std::string(grading::instrumentCodeWord(row.instrument));
    for (const std::string& code : {row.code, failing}) {
      SCOPED_TRACE(code);
      const grading::ParsedExercise parsed = grading::parseExerciseCode(code);
      ASSERT_TRUE(parsed.exercise) << parsed.error;
      WorldPilot p(*parsed.exercise);
      row.flight(p, standard);
      const grading::Grade grade =
          grading::gradeAttempt(*parsed.exercise, standard, p.track(), false);
      const grading::Criterion* judged = nullptr;
      for (const grading::Criterion& c : grade.criteria)
        if (c.id == row.criterion) judged = &c;
      ASSERT_NE(judged, nullptr);
      EXPECT_EQ(grade.overall, grading::Overall::Passed);
      if (code == failing) {
        EXPECT_EQ(judged->valueText, "not judged");
        EXPECT_EQ(judged->limitText,
                  std::string(grading::instrumentName(row.instrument)) + " failed");
        EXPECT_EQ(judged->role, grading::Role::Advisory);
      } else {
        EXPECT_TRUE(judged->value) << judged->valueText;
        EXPECT_TRUE(judged->passed);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Instruments, EachFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) {
                           return std::string(grading::instrumentCodeWord(info.param.instrument));
                         });

TEST(InstrumentFailureLog, ALineWithDamagedFailuresIsRefused) {
  const grading::Exercise exercise = *grading::parseExerciseCode("ORIENT-S1").exercise;
  TrainerState state = startState(exercise);
  FlightLogger logger("ORIENT-S1", "FAA");
  setFailed(state.failures, Instrument::Vor, true, state.aircraft.heading);
  logger.record(state);
  const std::string text = flightLogText(logger.log());
  ASSERT_NE(text.find(" failures 1 "), std::string::npos) << text;
  for (const std::string_view damaged : {" failures 16 ", " failures -1 ", " failures x "}) {
    std::string bad = text;
    bad.replace(bad.find(" failures 1 "), 12, damaged);
    EXPECT_FALSE(parseFlightLog(bad).log) << damaged;
  }
  // A flight with altitude keeps its altitude's fields before the failures.
  const grading::Exercise ils = *grading::parseExerciseCode("ILS-C270-INSIGHT-S5").exercise;
  TrainerState approach = startState(ils);
  setFailed(approach.failures, Instrument::HeadingIndicator, true, 250);
  FlightLogger approachLogger("ILS-C270-INSIGHT-S5", "FAA");
  approachLogger.record(approach);
  const ParsedFlightLog readBack = parseFlightLog(flightLogText(approachLogger.log()));
  ASSERT_TRUE(readBack.log) << readBack.error;
  EXPECT_TRUE(sameState(readBack.log->states.front(), approach));
  EXPECT_EQ(readBack.log->states.front().failures.heldHeading, 250);

  // Nothing failed and nothing reported is a line without the failures: one with them is made.
  std::string none = text;
  none.replace(none.find(" failures 1 "), 12, " failures 0 ");
  EXPECT_FALSE(parseFlightLog(none).log);
}

const grading::Criterion* criterionOf(const grading::Grade& grade, CriterionId id) {
  for (const grading::Criterion& criterion : grade.criteria)
    if (criterion.id == id) return &criterion;
  return nullptr;
}

grading::Exercise exerciseOf(const std::string& code) {
  const grading::ParsedExercise parsed = grading::parseExerciseCode(code);
  if (!parsed.exercise) ADD_FAILURE() << parsed.error;
  return parsed.exercise.value_or(grading::Exercise{});
}

// A criterion is judged over the flight until the instrument it is read off failed, and not
// at all when it was failed from the start; a heading's tolerance never fails on a stopped
// card, and the turns' rate is graded instead.
TEST(FailureGrading, ACriterionIsJudgedOnlyWhileItsInstrumentWorks) {
  const grading::Standard faa = grading::Standard::Faa;
  {
    const grading::Exercise exercise = exerciseOf("VOR-R045-TO-I60-S4821-FAILVOR100");
    WorldPilot p(exercise);
    trackCleared(p, faa);
    const grading::Grade grade = grading::gradeAttempt(exercise, faa, p.track(), false);
    const grading::Criterion* deviation = criterionOf(grade, CriterionId::LargestDeviation);
    ASSERT_NE(deviation, nullptr);
    EXPECT_TRUE(deviation->value);
    EXPECT_NE(deviation->limitText.find("until the VOR failed"), std::string::npos)
        << deviation->limitText;
    EXPECT_EQ(deviation->role, grading::Role::Graded);
  }
  {
    const grading::Exercise exercise = exerciseOf("HOLD-VOR-R030-RIGHT-DIRECT-S8-FAILHDG");
    WorldPilot p(exercise);
    flyHold(p, faa);
    const grading::Grade grade = grading::gradeAttempt(exercise, faa, p.track(), false);
    const grading::Criterion* heading = criterionOf(grade, CriterionId::OutboundHeading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->valueText, "not judged");
    EXPECT_EQ(heading->limitText, "heading indicator failed");
    EXPECT_EQ(heading->role, grading::Role::Advisory);
    EXPECT_EQ(criterionOf(grade, CriterionId::TurnRate)->role, grading::Role::Graded);
    EXPECT_EQ(criterionOf(grade, CriterionId::InboundDeviation)->role, grading::Role::Graded)
        << "the VOR still judges the inbound leg";
    EXPECT_EQ(criterionOf(grade, CriterionId::FailureReported), nullptr)
        << "a failure from the start is the clearance's, not one to report";
  }
  {
    // Without a failure the same hold judges its heading as ever.
    const grading::Exercise exercise = exerciseOf("HOLD-VOR-R030-RIGHT-DIRECT-S8");
    WorldPilot p(exercise);
    flyHold(p, faa);
    const grading::Grade grade = grading::gradeAttempt(exercise, faa, p.track(), false);
    EXPECT_NE(criterionOf(grade, CriterionId::OutboundHeading)->valueText, "not judged");
    EXPECT_EQ(criterionOf(grade, CriterionId::TurnRate)->role, grading::Role::Advisory);
  }
}

// The instructor fails the VOR 60 s into a radial; the pilot reports it in time, late or never.
TEST(FailureGrading, TheReportIsGradedWithinTheTrainersTime) {
  const struct {
    std::optional<double> reportAfter;
    bool passed;
    std::string valueText;
  } cases[] = {{5, true, "5.0"},
               {30, true, "30.0"},
               {45, false, "45.0"},
               {std::nullopt, false, "never reported"}};
  const grading::Exercise exercise = exerciseOf("VOR-R045-TO-I60-S4821");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.valueText);
    WorldPilot p(exercise);
    const double course = grading::trackedCourse(exercise);
    const auto steer = [&] { return p.trackingHeading(p.station(), course); };
    p.setObs(course);
    p.flyFor(60 - p.seconds(), steer);
    p.instructorKey(Instrument::Vor);
    if (c.reportAfter) {
      p.flyFor(*c.reportAfter - 0.01, steer);
      p.reportFailure();
    }
    p.flyUntilDone(grading::Standard::Faa, steer);
    const grading::Grade grade =
        grading::gradeAttempt(exercise, grading::Standard::Faa, p.track(), false);
    const grading::Criterion* report = criterionOf(grade, CriterionId::FailureReported);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->passed, c.passed);
    EXPECT_EQ(report->valueText, c.valueText);
    EXPECT_EQ(report->role, grading::Role::Graded);
    EXPECT_EQ(report->source, grading::Source::Trainer);
    EXPECT_EQ(grade.overall == grading::Overall::Passed, c.passed);
  }
  // A failure the flight ended too soon after to report is not asked for.
  WorldPilot p(exercise);
  p.flyFor(20, [&] { return p.heading(); });
  p.instructorKey(Instrument::Vor);
  p.flyFor(10, [&] { return p.heading(); });
  const grading::Grade ended =
      grading::gradeAttempt(exercise, grading::Standard::Faa, p.track(), true);
  EXPECT_EQ(criterionOf(ended, CriterionId::FailureReported), nullptr);
}

// The instructor's function keys, F4 to F7, by their scan codes; the others are not theirs.
TEST(InstructorKeys, F4ToF7FailAndRestoreTheFourInstruments) {
  EXPECT_EQ(instructorKeyInstrument(key::kScanF1 + 3), Instrument::Vor);
  EXPECT_EQ(instructorKeyInstrument(key::kScanF1 + 4), Instrument::Adf);
  EXPECT_EQ(instructorKeyInstrument(key::kScanF1 + 5), Instrument::Dme);
  EXPECT_EQ(instructorKeyInstrument(key::kScanF1 + 6), Instrument::HeadingIndicator);
  for (const std::uint8_t other : {key::kScanF1 + 2, key::kScanF1 + 7, int{key::kScanPgUp}})
    EXPECT_FALSE(instructorKeyInstrument(other)) << int{other};
  InstrumentFailures failures;
  toggleByInstructor(failures, Instrument::HeadingIndicator, 123);
  EXPECT_TRUE(failures.failed.has(Instrument::HeadingIndicator));
  EXPECT_EQ(headingShown(failures, 200), 123);
  toggleByInstructor(failures, Instrument::HeadingIndicator, 200);
  EXPECT_FALSE(failures.failed.any());
  EXPECT_EQ(headingShown(failures, 200), 200);
  EXPECT_TRUE(changedByInstructor(failures));
}

// The instructor's keys through the headless backend's key buffer, as an instructor presses
// them: the VOR failed and restored during a flight, the pilot's report between, all named in
// the attempt's results line.
TEST(InstructorKeys, F4DuringAFlightFailsAndRestoresTheVorAndTheResultsNameIt) {
  test_support::TempFolder folder("instructor-keys");
  const test_support::ProcessResult flown = test_support::runInFolder(
      folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                         "' NORVANE_VIDEO=headless NORVANE_KEYS='500:ENTER 1500:F4 2500:F "
                         "3500:F4 4500:ESC 5500:ESC 6000:ESC' '" NORVANE_NRVTRAIN
                         "' VOR-R045-TO-I60-S4821");
  ASSERT_EQ(flown.exitCode, 0) << flown.err;
  const grading::ReadResults results =
      grading::readResults(grading::resultsFilePath(folder.path() / "norvane"));
  ASSERT_EQ(results.records.size(), 1u);
  const std::string& failures = results.records[0].failures;
  const std::size_t failed = failures.find("VOR failed at ");
  const std::size_t reported = failures.find("failure reported at ");
  const std::size_t restored = failures.find("VOR restored at ");
  ASSERT_NE(failed, std::string::npos) << failures;
  ASSERT_NE(reported, std::string::npos) << failures;
  ASSERT_NE(restored, std::string::npos) << failures;
  EXPECT_LT(failed, reported);
  EXPECT_LT(reported, restored);
  // The instructor's keys changed the attempt: it is flagged, and the book leaves it out.
  EXPECT_TRUE(results.records[0].changedByInstructor());
  ASSERT_EQ(results.records[0].instructorChanges.size(), 2u);
  EXPECT_EQ(results.records[0].instructorChanges[0].rfind("VOR failed at 0:", 0), 0u)
      << results.records[0].instructorChanges[0];
  EXPECT_EQ(results.records[0].instructorChanges[1].rfind("VOR restored at 0:", 0), 0u)
      << results.records[0].instructorChanges[1];
}

}  // namespace
}  // namespace norvane::training
