/*
 * Runs the trainer from its command line to its closing lines. runTrainerMain answers information
 * options first, then parses the arguments, loads the book and reads the settings, each of which
 * can end the process with exit code 2 before a machine exists. After that runTrainerProgram flies
 * the session on the machine and writes what became of the attempts. The session fills a report
 * that outlives it, and closingLines turns that report into text.
 */
#include "trainer_program.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "display/graphics_setup.h"
#include "grading/book.h"
#include "grading/default_book.h"
#include "grading/results_file.h"
#include "platform/durable_files.h"
#include "platform/printable_text.h"
#include "programs/program.h"
#include "training/trainer_keys.h"

namespace norvane {

namespace {

constexpr std::string_view kAccepted =
    "accepted: an exercise code, --standard faa|easa and --book FILE";

// The user's text goes through printable before it is quoted in the message.
std::string unknownArgument(std::string_view what, std::string_view text) {
  return "nrvtrain: " + std::string(what) + " '" + printable(text) + "'; " + std::string(kAccepted);
}

// On failure the standard already in the result is left as it was and the message is put in error.
bool takeStandard(std::string_view value, TrainerArguments& into, std::string& error) {
  if (const auto standard = grading::parseStandard(value)) {
    into.standard = *standard;
    return true;
  }
  error = "nrvtrain: unknown standard '" + printable(value) + "'; accepted: faa, easa";
  return false;
}

}  // namespace

// Options and the exercise code may come in any order. A repeated --standard or --book replaces
// the earlier one, so "--standard easa --standard faa" leaves faa, while a second code is an
// error. The first error ends the parsing.
ParsedTrainerArguments parseTrainerArguments(std::span<const std::string_view> arguments) {
  TrainerArguments parsed;
  bool codeSeen = false;
  std::string error;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == "--standard") {
      if (i + 1 == arguments.size())
        return {std::nullopt, "nrvtrain: --standard needs faa or easa"};
      // Moving i on takes the value together with its option, so the loop does not read it again
      // as an exercise code; the test above makes sure there is one.
      if (!takeStandard(arguments[++i], parsed, error)) return {std::nullopt, error};
    } else if (a.starts_with("--standard=")) {
      // "--standard=" is 11 characters long, so "--standard=faa" leaves "faa". With nothing after
      // the sign the value is empty.
      if (!takeStandard(a.substr(11), parsed, error)) return {std::nullopt, error};
    } else if (a == "--book") {
      if (i + 1 == arguments.size()) return {std::nullopt, "nrvtrain: --book needs a file"};
      parsed.bookFile = std::filesystem::path(arguments[++i]);
    } else if (a.starts_with("-")) {
      // This test has to follow the known options. --book has no form with an equals sign, so
      // "--book=FILE" ends here as an unknown option.
      return {std::nullopt, unknownArgument("unknown option", a)};
    } else if (codeSeen) {
      return {std::nullopt, unknownArgument("a second exercise code", a)};
    } else {
      // The code is parsed at once, so a mistyped one is reported before a later argument is
      // looked at.
      grading::ParsedExercise code = grading::parseExerciseCode(a);
      if (!code.exercise)
        return {std::nullopt,
                "nrvtrain: " + printable(code.error, std::numeric_limits<std::size_t>::max())};
      parsed.exercise = std::move(code.exercise);
      codeSeen = true;
    }
  }
  return {parsed, ""};
}

namespace {

// Gives one line for each outcome that occurred. With kept = 1, notKnownSafe = 0 and notKept = 2
// the lines begin "1 attempt kept in" and "2 attempts not kept:".
std::vector<std::string> closingLines(const training::SessionOptions& options,
                                      const training::SessionReport& report,
                                      const std::optional<std::string>& keptNote) {
  const auto attempts = [](int count) {
    return std::to_string(count) + (count == 1 ? " attempt" : " attempts");
  };
  // Without a data folder the path stays empty, and a run with no attempts then gives no line at
  // all.
  const std::string file = options.dataFolder.empty()
                               ? std::string()
                               : grading::resultsFilePath(options.dataFolder).string();
  // Where the backend keeps files somewhere a path means nothing (the browser), it says so.
  const std::string kept = keptNote ? *keptNote : "kept in " + file;
  std::vector<std::string> lines;
  if (report.kept + report.notKnownSafe + report.notKept == 0) {
    if (!file.empty()) lines.push_back("No attempt flown; your attempts are " + kept);
    return lines;
  }
  if (report.kept > 0) lines.push_back(attempts(report.kept) + " " + kept);
  if (report.notKnownSafe > 0)
    lines.push_back(attempts(report.notKnownSafe) +
                    " kept but not known to be safe: " + report.lastProblem);
  if (report.notKept > 0)
    lines.push_back(attempts(report.notKept) + " not kept: " + report.lastProblem);
  return lines;
}

}  // namespace

int runTrainerProgram(Run& run, const training::SessionOptions& options) {
  initGraphics(run);
  if (!run.display.graphicsOk) {
    writeUnsupportedAdapter(run);
    return 0;
  }
  // Declared outside the try block so that the counts gathered before the window was closed still
  // reach the closing lines.
  training::SessionReport report;
  try {
    training::runTrainerSession(run, options, report);
  } catch (const WindowClosed&) {
    // Closing the window ends the trainer at once, the proper way.
  }
  // Both a session that ended normally and one cut short by closing the window come through here.
  run.machine.closeGraph();
  TextScreen& text = run.machine.text();
  text.clear();
  text.write(run.edition.title);
  text.endLine();
  // What happened to this run's attempts, not what the trainer hoped would.
  for (const std::string& line : closingLines(options, report, run.machine.keptFilesNote())) {
    text.write(printable(line, std::numeric_limits<std::size_t>::max()));
    text.endLine();
  }
  return 0;
}

int runTrainerMain(const CommandLine& commandLine, const BackendMaker& makeWindow) {
  // about.keys is a view, so this string must live as long as withKeys is used.
  const std::string keys = training::keysText();
  CommandLine withKeys = commandLine;
  withKeys.about.keys = keys;
  // --help, --version and --keys are answered wherever they stand, before anything else is
  // looked at.
  for (const std::string& argument : commandLine.arguments) {
    // answerInfoRequest looks at the first argument alone, so each one is offered as if it stood
    // by itself. "--book --help" therefore prints the help instead of taking --help as a file
    // name.
    const CommandLine alone{withKeys.about, {argument}};
    if (const std::optional<int> answered = answerInfoRequest(alone, std::cout)) return *answered;
  }
  // These views point into commandLine.arguments, which must not change while they are in use.
  const std::vector<std::string_view> arguments(commandLine.arguments.begin(),
                                                commandLine.arguments.end());
  const ParsedTrainerArguments parsed = parseTrainerArguments(arguments);
  if (!parsed.arguments) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  // The book is read before a window opens, so a faulty one is reported on the terminal. Without
  // --book the built-in text goes through the same parser.
  grading::ParsedBook book =
      parsed.arguments->bookFile
          ? grading::loadBook(*parsed.arguments->bookFile)
          : grading::parseBook(grading::defaultBookText(), grading::kDefaultBookName);
  if (!book.book) {
    std::cerr << book.error << "\n";
    return 2;
  }
  const std::optional<Settings> settings = settingsFromEnvironment();
  if (!settings) return 2;
  training::SessionOptions options;
  options.exercise = parsed.arguments->exercise;
  options.standard = parsed.arguments->standard;
  // Moved out of book, whose content must not be used after this.
  options.book = std::move(*book.book);
  options.dataFolder = userDataFolder([](const char* name) { return std::getenv(name); });
  // The empty folder keeps the machine's files in the current folder; the results go by
  // options.dataFolder instead.
  return runOnMachine("nrvtrain", *settings, makeWindow, {}, [&](Machine& machine) {
    Run run(machine, trainerEdition());
    return runTrainerProgram(run, options);
  });
}

}  // namespace norvane
