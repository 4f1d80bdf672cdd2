#include "trainer_session.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "grading/grade.h"
#include "grading/progress.h"
#include "grading/results_file.h"
#include "grading/take_over.h"
#include "platform/png_writer.h"
#include "training/book_screen.h"
#include "training/clearance_screen.h"
#include "training/debrief_details.h"
#include "training/debrief_screen.h"
#include "training/drill_screen.h"
#include "training/help_screen.h"
#include "training/menu_screen.h"
#include "training/remembered_choices.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

// One graded attempt as the debrief shows it and the results keep it.
struct Attempt {
  grading::Track track;
  grading::Grade grade;
  FlightLog log;
  std::string kind;    // grading::kReviewAttempt, kTakeOverAttempt or empty
  std::string record;  // the results line's time, naming the log and the picture
  bool headingReadout = false;
};

// Keeps the attempt's flight log and its line in the results file; the line under the debrief
// says where, or why not.
std::string keepResult(const SessionOptions& options, const grading::Exercise& exercise,
                       grading::Standard standard, Attempt& attempt) {
  if (options.dataFolder.empty()) return "Result not kept: no HOME or XDG_DATA_HOME";
  const auto file = grading::resultsFilePath(options.dataFolder);
  auto record = grading::makeResultRecord(exercise, standard, attempt.grade,
                                          std::chrono::system_clock::now());
  record.attempt = attempt.kind;
  record.headingReadoutUsed = attempt.headingReadout;
  attempt.record = record.time;
  std::string error;
  // A log that cannot be saved costs the replay, not the result.
  if (const auto name = saveFlightLog(options.dataFolder, attempt.log, record.time, error))
    record.flightLog = *name;
  if (!grading::appendResult(file, record, error)) return "Result not kept: " + error;
  return "Result kept in " + file.string();
}

// The debrief on the screen as an indexed PNG beside the results.
std::string savePicture(Run& run, const SessionOptions& options, const grading::Exercise& exercise,
                        const Attempt& attempt) {
  if (options.dataFolder.empty()) return "Picture not saved: no HOME or XDG_DATA_HOME";
  std::string name = "debrief-" + attempt.record + "-" + grading::exerciseCode(exercise) + ".png";
  for (char& c : name)
    if (c == ':' || c == '/') c = '-';
  const std::filesystem::path path = options.dataFolder / name;
  if (!writePalettePng(path.string(), run.g.frame())) return "Picture not saved: " + path.string();
  return "Picture saved in " + path.string();
}

// The track up to `seconds` of the replayed flight.
grading::Track trackUntil(const grading::Track& track, double seconds) {
  grading::Track before;
  for (const grading::TrackSample& sample : track.samples)
    if (sample.time <= seconds) before.samples.push_back(sample);
  for (const grading::Answer& answer : track.answers)
    if (answer.time <= seconds) before.answers.push_back(answer);
  return before;
}

// Flies the exercise until the pilot leaves the debrief for the menu. `kind`: how the first
// attempt came about (a review, or as chosen); `handOver`: taken over from the replay of
// `replayed`, the first attempt flies on from there.
void flyUntilMenu(Run& run, const SessionOptions& options, MenuChoices& choices,
                  std::string kind = "", std::optional<HandOver> handOver = std::nullopt,
                  grading::Track replayed = {}) {
  grading::Exercise exercise = *choices.exercise;
  bool clear = false;
  for (;;) {
    if (!handOver && !clear && !showClearance(run, exercise, choices.standard, choices.card))
      return;
    FlightSetup setup{choices.standard, choices.card, options.watcher, choices.headingReadout,
                      std::nullopt};
    if (handOver) setup.handOver = handOver->state;
    const FlownExercise flown = flyExercise(run, exercise, setup);
    Attempt attempt{flown.track, {}, flown.log, kind, "", choices.headingReadout};
    if (handOver) {
      attempt.kind = std::string(grading::kTakeOverAttempt);
      attempt.grade = grading::gradeTakeOver(exercise, choices.standard,
                                             trackUntil(replayed, handOver->pass * kSecondsPerPass),
                                             flown.track, flown.abandoned);
    } else {
      attempt.grade =
          grading::gradeAttempt(exercise, choices.standard, flown.track, flown.abandoned);
    }
    handOver.reset();
    kind.clear();
    std::string note = keepResult(options, exercise, choices.standard, attempt);
    if (attempt.kind == grading::kTakeOverAttempt) note = "Take-over. " + note;
    bool again = false;
    // V on the debrief or its details page; a take-over flies at once.
    const auto replay = [&] {
      handOver = replayFlight(run, exercise, choices.standard, choices.card, attempt.log,
                              attempt.grade, options.replayWatcher, attempt.headingReadout);
      if (handOver) {
        replayed = attempt.track;
        again = true;
      }
    };
    while (!again) {
      switch (showDebrief(run, exercise, choices.standard, attempt.track, attempt.grade, note)) {
        case DebriefAction::Again:
          // The same code again: the clearance is known, the flight starts at once.
          clear = true;
          again = true;
          break;
        case DebriefAction::NewOfType:
          exercise = drawExercise(run, exercise.type, choices);
          choices.exercise = exercise;
          clear = false;
          again = true;
          break;
        case DebriefAction::Menu:
          return;
        case DebriefAction::Details: {
          drawDebriefDetails(run, exercise, choices.standard, attempt.track, attempt.grade,
                             options.book);
          // S saves the details as they are and leaves them on the screen.
          std::uint8_t code = waitForKey(run);
          for (; code == 'S'; code = waitForKey(run))
            note = savePicture(run, options, exercise, attempt);
          if (code == 'V') replay();
          break;
        }
        case DebriefAction::Save:
          note = savePicture(run, options, exercise, attempt);
          break;
        case DebriefAction::Replay:
          replay();
          break;
      }
    }
  }
}

std::string menuBookLine(const grading::Progress& progress) {
  if (!progress.offer) return "passed, nothing to review";
  return (progress.offer->review ? "review " : "next ") + progress.offer->code;
}

grading::Progress progressNow(const SessionOptions& options) {
  std::vector<grading::ResultRecord> records;
  if (!options.dataFolder.empty())
    records = grading::readResults(grading::resultsFilePath(options.dataFolder)).records;
  return grading::bookProgress(options.book, records);
}

// The last kept attempt of `code` replayed from its log, and flown on when taken over.
void replayLastAttempt(Run& run, const SessionOptions& options, MenuChoices& choices,
                       const std::string& code) {
  if (options.dataFolder.empty()) return;
  const auto records = grading::readResults(grading::resultsFilePath(options.dataFolder)).records;
  const auto last = std::find_if(records.rbegin(), records.rend(), [&](const auto& record) {
    return record.code == code && !record.flightLog.empty();
  });
  if (last == records.rend()) return;
  const ParsedFlightLog log = loadFlightLog(options.dataFolder, last->flightLog);
  const auto exercise = grading::parseExerciseCode(code).exercise;
  const auto standard = grading::parseStandard(last->standard);
  if (!log.log || !exercise || !standard || log.log->code != code) return;
  // A log is replayed only on the exercise it was flown on, every station it selects there.
  const auto stations = static_cast<int>(exercise->stations.size());
  if (std::any_of(log.log->states.begin(), log.log->states.end(),
                  [&](const TrainerState& state) { return state.selectedStation >= stations; }))
    return;
  const grading::Track track = logTrack(*log.log);
  const grading::Grade grade = grading::gradeAttempt(*exercise, *standard, track, false);
  std::optional<HandOver> handOver =
      replayFlight(run, *exercise, *standard, choices.card, *log.log, grade, options.replayWatcher,
                   last->headingReadoutUsed);
  if (!handOver) return;
  choices.exercise = exercise;
  choices.standard = *standard;
  flyUntilMenu(run, options, choices, "", handOver, track);
}

// The book: its progress, then the exercise picked, its tip and the flight, or the replay of
// its last attempt.
void flyFromBook(Run& run, const SessionOptions& options, MenuChoices& choices) {
  bool fromDrill = false;
  for (;;) {
    const grading::Progress progress = progressNow(options);
    const std::optional<BookChoice> choice =
        showBook(run, options.book, progress,
                 grading::drillsProgress(drillRecordsIn(options.dataFolder)), fromDrill);
    if (!choice) return;
    fromDrill = choice->drill.has_value();
    if (choice->drill) {
      flyDrillRound(run, *choice->drill, options.dataFolder);
      continue;
    }
    if (choice->replay) {
      replayLastAttempt(run, options, choices, choice->code);
      continue;
    }
    if (choice->exercise && !showTip(run, *choice->exercise)) continue;
    choices.exercise = grading::parseExerciseCode(choice->code).exercise;
    if (!choices.exercise) continue;
    flyUntilMenu(run, options, choices,
                 choice->review ? std::string(grading::kReviewAttempt) : std::string());
  }
}

}  // namespace

void runTrainerSession(Run& run, const SessionOptions& options) {
  prepareScreens(run);
  MenuChoices choices;
  choices.standard = options.standard;
  RememberedChoices remembered = rememberedChoices(options.dataFolder);
  choices.headingReadout = remembered.headingReadout;
  if (options.exercise) {
    choices.exercise = options.exercise;
    flyUntilMenu(run, options, choices);
  }
  for (;;) {
    if (!options.book.lessons.empty()) choices.bookLine = menuBookLine(progressNow(options));
    const MenuAction action = showMenu(run, choices);
    if (choices.headingReadout != remembered.headingReadout) {
      remembered.headingReadout = choices.headingReadout;
      // A choice not kept is chosen again next time; nothing else is lost.
      std::string ignored;
      rememberChoices(options.dataFolder, remembered, ignored);
    }
    switch (action) {
      case MenuAction::Fly:
        flyUntilMenu(run, options, choices);
        break;
      case MenuAction::Help:
        showHelp(run);
        break;
      case MenuAction::Book:
        if (!options.book.lessons.empty()) flyFromBook(run, options, choices);
        break;
      case MenuAction::Drills:
        showDrills(run, options.dataFolder);
        break;
      case MenuAction::Quit:
        return;
    }
  }
}

}  // namespace norvane::training
