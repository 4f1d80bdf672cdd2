#include "trainer_session.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <string>

#include "grading/grade.h"
#include "grading/progress.h"
#include "grading/results_file.h"
#include "grading/take_over.h"
#include "platform/durable_files.h"
#include "platform/png_writer.h"
#include "platform/printable_text.h"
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

// The session's files: the results followed as they grow, and what became of each attempt.
struct Session {
  Session(const SessionOptions& options, SessionReport& report)
      : options(options), history(grading::resultsFilePath(options.dataFolder)), report(report) {}
  const SessionOptions& options;
  grading::ResultsHistory history;
  SessionReport& report;
  std::string warningShown;  // the results file's warning last written on stderr
  // The progress as last worked out, and the history's count of changes it was worked out at:
  // showing the menu and the book again costs nothing while no attempt was added.
  std::optional<grading::Progress> progress;
  std::uint64_t progressAt = 0;
};

// The results read on to their end; a new warning (lines skipped, the file unreadable) goes to
// stderr once.
void refreshHistory(Session& session) {
  if (session.options.dataFolder.empty()) return;
  session.history.refresh();
  const std::string warning = session.history.warning();
  if (!warning.empty() && warning != session.warningShown)
    std::cerr << "nrvtrain: " << printable(warning, std::numeric_limits<std::size_t>::max())
              << "\n";
  session.warningShown = warning;
}

// "cannot sync: Input/output error" of "/home/.../results.jsonl: cannot sync: ...": where the
// note already says which file, the reason alone, so that it fits the line.
std::string reasonOnly(const std::string& error) {
  const std::size_t colon = error.find(": ");
  return error.starts_with('/') && colon != std::string::npos ? error.substr(colon + 2) : error;
}

// What the flight log's save adds to the note; empty when it was kept.
std::string flightLogNote(Kept kept, const std::string& error) {
  switch (kept) {
    case Kept::Yes:
      return "";
    case Kept::NotKnownSafe:
      return "; flight log may be lost: " + reasonOnly(error);
    case Kept::No:
      return "; flight log not kept: " + reasonOnly(error);
  }
  return "";
}

// Keeps the attempt's flight log and its line in the results file; the line under the debrief
// says where, or why not, and the report counts it.
DebriefNote keepResult(Run& run, Session& session, const grading::Exercise& exercise,
                       grading::Standard standard, Attempt& attempt) {
  const SessionOptions& options = session.options;
  SessionReport& report = session.report;
  if (options.dataFolder.empty()) {
    ++report.notKept;
    report.lastProblem = "no HOME or XDG_DATA_HOME";
    return {"Result not kept: " + report.lastProblem, true};
  }
  const auto file = grading::resultsFilePath(options.dataFolder);
  auto record = grading::makeResultRecord(exercise, standard, attempt.grade,
                                          std::chrono::system_clock::now());
  record.attempt = attempt.kind;
  record.headingReadoutUsed = attempt.headingReadout;
  attempt.record = record.time;
  // A log that cannot be saved costs the replay, not the result.
  std::string logError;
  const Kept logKept =
      saveFlightLog(options.dataFolder, attempt.log, record.time, record.flightLog, logError);
  const std::string logNote = flightLogNote(logKept, logError);
  std::string error;
  const Kept kept = grading::appendResult(file, record, error);
  refreshHistory(session);
  switch (kept) {
    case Kept::Yes:
      ++report.kept;
      if (!logNote.empty()) return {"Result kept" + logNote, true};
      if (const auto note = run.machine.keptFilesNote()) return {"Result " + *note, false};
      return {"Result kept in " + file.string(), false};
    case Kept::NotKnownSafe:
      ++report.notKnownSafe;
      report.lastProblem = error;
      return {"Result kept, not known to be safe: " + reasonOnly(error) + logNote, true};
    case Kept::No:
      break;
  }
  // No line will name the log of an attempt not kept.
  if (!record.flightLog.empty()) {
    std::error_code ignored;
    std::filesystem::remove(flightLogFolder(options.dataFolder) / record.flightLog, ignored);
  }
  ++report.notKept;
  report.lastProblem = error;
  return {"Result not kept: " + error, true};
}

// A drill's round counts in the report as an attempt's result does.
void countRound(Session& session, const DrillRoundEnd& end) {
  if (!end.answered) return;
  SessionReport& report = session.report;
  switch (end.kept) {
    case Kept::Yes:
      ++report.kept;
      return;
    case Kept::NotKnownSafe:
      ++report.notKnownSafe;
      break;
    case Kept::No:
      ++report.notKept;
      break;
  }
  report.lastProblem = end.problem;
}

// The debrief on the screen as an indexed PNG beside the results.
DebriefNote savePicture(Run& run, const SessionOptions& options, const grading::Exercise& exercise,
                        const Attempt& attempt) {
  if (options.dataFolder.empty()) return {"Picture not saved: no HOME or XDG_DATA_HOME", true};
  std::string name = "debrief-" + attempt.record + "-" + grading::exerciseCode(exercise) + ".png";
  for (char& c : name)
    if (c == ':' || c == '/') c = '-';
  const std::filesystem::path path = options.dataFolder / name;
  if (!writePalettePng(path.string(), run.g.frame()))
    return {"Picture not saved: " + path.string(), true};
  if (const auto note = run.machine.keptFilesNote()) return {"Picture " + *note, false};
  return {"Picture saved in " + path.string(), false};
}

// The track up to `seconds` of the replayed flight.
grading::Track trackUntil(const grading::Track& track, double seconds) {
  grading::Track before;
  for (const grading::TrackSample& sample : track.samples)
    if (sample.time <= seconds) before.samples.push_back(sample);
  for (const grading::Answer& answer : track.answers)
    if (answer.time <= seconds) before.answers.push_back(answer);
  // A reposition before the hand-over began the phase whose criteria may be left out.
  for (const grading::InstructorChange& change : track.instructorChanges)
    if (change.time <= seconds) before.instructorChanges.push_back(change);
  return before;
}

// Flies the exercise until the pilot leaves the debrief for the menu. `kind`: how the first
// attempt came about (a review, or as chosen); `handOver`: taken over from the replay of
// `replayed`, the first attempt flies on from there.
void flyUntilMenu(Run& run, Session& session, MenuChoices& choices, std::string kind = "",
                  std::optional<HandOver> handOver = std::nullopt, grading::Track replayed = {}) {
  const SessionOptions& options = session.options;
  grading::Exercise exercise = *choices.exercise;
  bool clear = false;
  for (;;) {
    if (!handOver && !clear && !showClearance(run, exercise, choices.standard, choices.card))
      return;
    FlightSetup setup{choices.standard,       choices.card, options.watcher,
                      choices.headingReadout, std::nullopt, {}};
    if (handOver) {
      setup.handOver = handOver->state;
      const double handOverSeconds = handOver->pass * kSecondsPerPass;
      setup.answeredBefore =
          grading::answersBefore(trackUntil(replayed, handOverSeconds), handOverSeconds);
    }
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
    DebriefNote note = keepResult(run, session, exercise, choices.standard, attempt);
    if (attempt.kind == grading::kTakeOverAttempt) note.text = "Take-over. " + note.text;
    if (grading::changedByInstructor(attempt.track))
      note.text = "Changed by the instructor: not counted in the book. " + note.text;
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

const grading::Progress& progressNow(Session& session) {
  refreshHistory(session);
  if (!session.progress || session.progressAt != session.history.changes()) {
    session.progress = grading::bookProgress(session.options.book, session.history.attempts());
    session.progressAt = session.history.changes();
  }
  return *session.progress;
}

// The last kept attempt of `code` replayed from its log, and flown on when taken over; why it
// cannot be replayed, or empty.
std::string replayLastAttempt(Run& run, Session& session, MenuChoices& choices,
                              const std::string& code) {
  const SessionOptions& options = session.options;
  if (options.dataFolder.empty()) return "No attempt is kept: no HOME or XDG_DATA_HOME";
  refreshHistory(session);
  const auto& attempts = session.history.attempts();
  const auto last = std::find_if(attempts.rbegin(), attempts.rend(), [&](const auto& attempt) {
    return attempt.code == code && !attempt.flightLog.empty();
  });
  if (last == attempts.rend()) return "No flight log is kept for " + code;
  const ParsedFlightLog log = loadFlightLog(options.dataFolder, last->flightLog);
  // The reason first: a line too long for the screen loses the log's name, not why.
  if (!log.log) return "Cannot replay: " + log.error + " (" + last->flightLog + ")";
  const auto exercise = grading::parseExerciseCode(code).exercise;
  const auto standard = grading::parseStandard(last->standard);
  if (!exercise || !standard) return "Cannot replay: the results line of " + code + " is damaged";
  if (log.log->code != code)
    return "Cannot replay: the flight log is of another exercise (" + last->flightLog + ")";
  // A log is replayed only on the exercise it was flown on, every station it selects there.
  const auto stations = static_cast<int>(exercise->stations.size());
  if (std::any_of(log.log->states.begin(), log.log->states.end(),
                  [&](const TrainerState& state) { return state.selectedStation >= stations; }))
    return "Cannot replay: the flight log is of another exercise (" + last->flightLog + ")";
  const grading::Track track = logTrack(*log.log);
  const grading::Grade grade = grading::gradeAttempt(*exercise, *standard, track, false);
  std::optional<HandOver> handOver =
      replayFlight(run, *exercise, *standard, choices.card, *log.log, grade, options.replayWatcher,
                   last->headingReadoutUsed);
  if (!handOver) return "";
  choices.exercise = exercise;
  choices.standard = *standard;
  flyUntilMenu(run, session, choices, "", handOver, track);
  return "";
}

// The book: its progress, then the exercise picked, its tip and the flight, or the replay of
// its last attempt.
void flyFromBook(Run& run, Session& session, MenuChoices& choices) {
  const SessionOptions& options = session.options;
  std::string notice;
  bool fromDrill = false;
  for (;;) {
    const grading::Progress progress = progressNow(session);  // a copy: a flight changes it
    const std::optional<BookChoice> choice =
        showBook(run, options.book, progress, session.history.drills(), session.history.warning(),
                 notice, fromDrill);
    notice.clear();
    if (!choice) return;
    fromDrill = choice->drill.has_value();
    if (choice->drill) {
      const DrillRoundEnd end = flyDrillRound(run, *choice->drill, options.dataFolder);
      countRound(session, end);
      if (end.answered && end.kept != Kept::Yes) notice = end.note;
      continue;
    }
    if (choice->replay) {
      notice = replayLastAttempt(run, session, choices, choice->code);
      continue;
    }
    if (choice->exercise && !showTip(run, *choice->exercise)) continue;
    choices.exercise = grading::parseExerciseCode(choice->code).exercise;
    if (!choices.exercise) continue;
    flyUntilMenu(run, session, choices,
                 choice->review ? std::string(grading::kReviewAttempt) : std::string());
  }
}

}  // namespace

void runTrainerSession(Run& run, const SessionOptions& options, SessionReport& report) {
  Session session(options, report);
  if (!options.dataFolder.empty()) {
    // What a cut left half-written is never read: the logs were saved whole or not at all.
    removeAbandonedTemporaries(flightLogFolder(options.dataFolder));
    refreshHistory(session);
  }
  prepareScreens(run);
  MenuChoices choices;
  choices.standard = options.standard;
  RememberedChoices remembered = rememberedChoices(options.dataFolder);
  choices.headingReadout = remembered.headingReadout;
  if (options.exercise) {
    choices.exercise = options.exercise;
    flyUntilMenu(run, session, choices);
  }
  for (;;) {
    if (!options.book.lessons.empty()) choices.bookLine = menuBookLine(progressNow(session));
    const MenuAction action = showMenu(run, choices);
    if (choices.headingReadout != remembered.headingReadout) {
      remembered.headingReadout = choices.headingReadout;
      // A choice not kept is chosen again next time; nothing else is lost.
      std::string ignored;
      rememberChoices(options.dataFolder, remembered, ignored);
    }
    switch (action) {
      case MenuAction::Fly:
        flyUntilMenu(run, session, choices);
        break;
      case MenuAction::Help:
        showHelp(run);
        break;
      case MenuAction::Book:
        if (!options.book.lessons.empty()) flyFromBook(run, session, choices);
        break;
      case MenuAction::Drills:
        showDrills(
            run, options.dataFolder,
            [&] {
              refreshHistory(session);
              return session.history.drills();
            },
            [&](const DrillRoundEnd& end) { countRound(session, end); });
        break;
      case MenuAction::Quit:
        return;
    }
  }
}

}  // namespace norvane::training
