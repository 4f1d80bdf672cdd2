// The trainer's files as a hostile disk meets them: each write, sync and rename of the results
// line and the flight log made to fail in turn under strace, a folder where a file should be,
// and two trainers finishing the same exercise at once. What the closing text says is checked
// against what the files hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "grading/results_file.h"
#include "platform/font8x8.h"
#include "tests/support/palette_png.h"
#include "tests/support/process_run.h"
#include "tests/support/strace_run.h"
#include "tests/support/temp_folder.h"
#include "training/flight_log.h"

namespace norvane {
namespace {

using test_support::ProcessResult;
using test_support::Trace;

constexpr const char* kCode = "ORIENT-S1";
// The clearance, the flight ended at once, the debrief, the menu.
constexpr const char* kFlyOnce = "300:ENTER 600:ESC 900:ESC 1200:ESC";
constexpr const char* kTracedCalls = "write,fsync,fdatasync,rename,ftruncate";

class TrainerFiles : public ::testing::Test {
 protected:
  std::filesystem::path data() const { return root_.path() / "norvane"; }
  std::filesystem::path results() const { return grading::resultsFilePath(data()); }
  std::filesystem::path traceFile() const { return root_.path() / "trace.txt"; }

  // One attempt flown and abandoned, the program started as `prefix` says.
  ProcessResult fly(const std::string& prefix = "", const std::string& keys = kFlyOnce) const {
    return test_support::runInFolder(root_.path(), "env XDG_DATA_HOME='" + root_.path().string() +
                                                       "' NORVANE_VIDEO=headless NORVANE_KEYS='" +
                                                       keys + "' " + prefix +
                                                       "'" NORVANE_NRVTRAIN "' " + kCode);
  }

  std::vector<std::string> logsKept() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(training::flightLogFolder(data()), ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }

  test_support::TempFolder root_{"trainer-files"};
};

// Every line of text the screenshot shows, wherever it stands: each 8-pixel row at each of the
// eight column phases, read by the font (cells that are no printable character dropped).
std::vector<std::string> textsOn(const test_support::PalettePng& image) {
  std::vector<std::string> texts;
  for (int y = 0; y + 8 <= image.height; ++y) {
    for (int phase = 0; phase < 8; ++phase) {
      std::string text;
      for (int x = phase; x + 8 <= image.width; x += 8) {
        GlyphRows seen{};
        for (int row = 0; row < 8; ++row)
          for (int column = 0; column < 8; ++column)
            if (image.pixels[static_cast<std::size_t>((y + row) * image.width + x + column)] != 0)
              seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80U >> column);
        for (int code = 32; code <= 126; ++code)
          if (glyphRows(static_cast<unsigned char>(code)) == seen) text += static_cast<char>(code);
      }
      if (text.find_first_not_of(' ') != std::string::npos) texts.push_back(text);
    }
  }
  return texts;
}

// One call made to fail: the first `call` whose line holds `part` (after the first `afterCall`
// holding `afterPart`, when given).
struct FailedCall {
  const char* name;
  const char* call;
  const char* part;
  const char* afterCall;
  const char* afterPart;
  const char* error;
  const char* alsoInjected;  // a further -e inject= argument, or empty
  const char* closing;       // what the closing text's last line begins with
  const char* note;          // how the debrief's line under the table begins
  const char* reason;        // and the reason it shows whole
  std::size_t resultLines;
  bool lineNamesALog;
};

void PrintTo(const FailedCall& c, std::ostream* out) {
  *out << c.name;
}

class TrainerFileFault : public TrainerFiles, public ::testing::WithParamInterface<FailedCall> {};

TEST_P(TrainerFileFault, TheClosingTextSaysWhatTheFilesHold) {
  if (!test_support::straceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const FailedCall& c = GetParam();
  // A first flight, traced, finds which call it is; the files start again empty.
  const ProcessResult clean = fly(test_support::underStrace(traceFile(), kTracedCalls));
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  const Trace first(test_support::slurp(traceFile()));
  const int n = *c.afterCall == '\0'
                    ? first.occurrence(c.call, c.part)
                    : first.occurrenceAfter(c.call, c.part, c.afterCall, c.afterPart);
  ASSERT_GT(n, 0) << "no " << c.call << " of " << c.part;
  std::filesystem::remove_all(data());

  std::string inject = std::string(c.call) + ":error=" + c.error + ":when=" + std::to_string(n);
  if (*c.alsoInjected != '\0') inject += std::string(" -e inject=") + c.alsoInjected;
  const std::filesystem::path debrief = root_.path() / "debrief.png";
  const ProcessResult r = fly("NORVANE_SCREENSHOTS='750:" + debrief.string() + "' " +
                              test_support::underStrace(traceFile(), kTracedCalls, inject));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const Trace faulted(test_support::slurp(traceFile()));
  ASSERT_FALSE(faulted.injected().empty());
  EXPECT_NE(faulted.injected().front().find(c.part), std::string::npos)
      << faulted.injected().front();

  const std::string lastLine = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
  EXPECT_EQ(lastLine.rfind(c.closing, 0), 0u) << r.out;
  const std::optional<test_support::PalettePng> image = test_support::readPalettePng(debrief);
  ASSERT_TRUE(image);
  const std::vector<std::string> texts = textsOn(*image);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [&](const std::string& text) {
                            return text.starts_with(c.note) &&
                                   text.find(c.reason) != std::string::npos;
                          }))
      << "no line under the debrief says \"" << c.note << "..." << c.reason << "\"";
  const grading::ReadResults read = grading::readResults(results());
  EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
  ASSERT_EQ(read.records.size(), c.resultLines) << r.out;
  if (c.resultLines == 0) {
    EXPECT_TRUE(logsKept().empty()) << "the log of an attempt not kept goes with it";
    return;
  }
  const std::string& log = read.records[0].flightLog;
  EXPECT_EQ(!log.empty(), c.lineNamesALog);
  if (c.lineNamesALog) {
    EXPECT_EQ(logsKept(), std::vector<std::string>{log});
    const training::ParsedFlightLog parsed = training::loadFlightLog(data(), log);
    EXPECT_TRUE(parsed.log) << parsed.error;
  } else {
    EXPECT_TRUE(logsKept().empty()) << "neither the log nor its temporary file is left";
  }
}

INSTANTIATE_TEST_SUITE_P(
    UnderStrace, TrainerFileFault,
    ::testing::Values(
        FailedCall{"ResultsWrite", "write", "results.jsonl>", "", "", "ENOSPC", "",
                   "1 attempt not kept: ", "Result not kept: .../",
                   "results.jsonl: cannot write: No space left on device", 0, false},
        FailedCall{"ResultsSync", "fdatasync", "results.jsonl>", "", "", "EIO", "",
                   "1 attempt not kept: ", "Result not kept: .../",
                   "results.jsonl: cannot sync: Input/output error", 0, false},
        FailedCall{"ResultsSyncNotCutBack", "fdatasync", "results.jsonl>", "", "", "EIO",
                   "ftruncate:error=EIO", "1 attempt kept but not known to be safe: ",
                   "Result kept, not known to be safe: ", "cannot sync: Input/output error", 1,
                   true},
        FailedCall{
            "ResultsFolderSync", "fsync", "/norvane>", "fdatasync", "results.jsonl>", "EIO", "",
            "1 attempt kept but not known to be safe: ", "Result kept, not known to be safe: ",
            "cannot sync the folder: Input/output error", 1, true},
        FailedCall{"LogWrite", "write", ".log.new-", "", "", "ENOSPC", "", "1 attempt kept in ",
                   "Result kept; flight log not kept: ", "cannot write: No space left on device", 1,
                   false},
        FailedCall{"LogSync", "fsync", ".log.new-", "", "", "EIO", "", "1 attempt kept in ",
                   "Result kept; flight log not kept: ", "cannot sync: Input/output error", 1,
                   false},
        FailedCall{"LogRename", "rename", ".log.new-", "", "", "EIO", "", "1 attempt kept in ",
                   "Result kept; flight log not kept: ", "cannot replace: Input/output error", 1,
                   false},
        FailedCall{"LogFolderSync", "fsync", "/flights>", "rename", ".log.new-", "EIO", "",
                   "1 attempt kept in ", "Result kept; flight log may be lost: ",
                   "cannot sync the folder: Input/output error", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainerFiles, AFolderInPlaceOfTheResultsIsOneLineAndTheMenuStillOpens) {
  std::filesystem::create_directories(results());
  const ProcessResult r = fly();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "nrvtrain: " + results().string() + " cannot be read: Is a directory\n");
  EXPECT_NE(
      r.out.find("1 attempt not kept: " + results().string() + ": cannot open: Is a directory"),
      std::string::npos)
      << r.out;
}

TEST_F(TrainerFiles, DamagedLinesAreCountedOnStderrAndTheRestKept) {
  const ProcessResult first = fly();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::ofstream(results(), std::ios::app) << "{\"code\": 1}\nnot json\n{\"torn";
  const ProcessResult r = fly();
  EXPECT_EQ(r.err, "nrvtrain: " + results().string() + ": 3 damaged lines skipped\n");
  const grading::ReadResults read = grading::readResults(results());
  EXPECT_EQ(read.records.size(), 2u) << "the new line is whole after the torn one";
}

// Two trainers finishing the same exercise in the same second, again and again: each results
// line names a log of its own, and every log it names is there and reads.
TEST_F(TrainerFiles, TwoTrainersFinishingTogetherEachKeepTheirOwnLog) {
  constexpr int kRounds = 200;
  const std::string one = "env XDG_DATA_HOME='" + root_.path().string() +
                          "' NORVANE_VIDEO=headless NORVANE_KEYS='" + kFlyOnce + "' '" +
                          NORVANE_NRVTRAIN + "' " + kCode + " >/dev/null 2>&1";
  const std::filesystem::path script = root_.path() / "rounds.sh";
  std::ofstream(script) << "for i in $(seq " << kRounds << "); do " << one << " & " << one
                        << " & wait; done\n";
  ASSERT_EQ(std::system(("bash '" + script.string() + "'").c_str()), 0);
  const grading::ReadResults read = grading::readResults(results());
  EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
  ASSERT_EQ(read.records.size(), 2u * kRounds);
  std::set<std::string> named;
  for (const grading::ResultRecord& record : read.records) {
    ASSERT_FALSE(record.flightLog.empty());
    EXPECT_TRUE(named.insert(record.flightLog).second) << record.flightLog << " named twice";
  }
  const std::vector<std::string> logs = logsKept();
  EXPECT_EQ(std::set<std::string>(logs.begin(), logs.end()), named)
      << "no log without its line, no temporary file left";
  for (const std::string& name : named) {
    const training::ParsedFlightLog log = training::loadFlightLog(data(), name);
    ASSERT_TRUE(log.log) << name << ": " << log.error;
  }
}

// The book's V and 1 on an attempt whose flight log is gone: one line on the screen says why it
// cannot be replayed, and the book stays.
TEST_F(TrainerFiles, AReplayThatCannotBeShownSaysWhyOnTheBook) {
  constexpr const char* kBooksFirst = "ORIENT-S11";
  const ProcessResult flown = test_support::runInFolder(
      root_.path(), "env XDG_DATA_HOME='" + root_.path().string() +
                        "' NORVANE_VIDEO=headless NORVANE_KEYS='" + kFlyOnce + "' '" +
                        NORVANE_NRVTRAIN "' " + kBooksFirst);
  ASSERT_EQ(flown.exitCode, 0) << flown.err;
  const std::vector<std::string> logs = logsKept();
  ASSERT_EQ(logs.size(), 1u);
  std::filesystem::remove(training::flightLogFolder(data()) / logs[0]);
  const std::filesystem::path picture = root_.path() / "book.png";
  const ProcessResult r = test_support::runInFolder(
      root_.path(), "env XDG_DATA_HOME='" + root_.path().string() +
                        "' NORVANE_VIDEO=headless NORVANE_KEYS='500:B 1000:V 1100:1 2000:ESC "
                        "2500:ESC' NORVANE_SCREENSHOTS='1500:" +
                        picture.string() + "' '" NORVANE_NRVTRAIN "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::optional<test_support::PalettePng> image = test_support::readPalettePng(picture);
  ASSERT_TRUE(image);
  const std::vector<std::string> texts = textsOn(*image);
  const bool said = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    return text.find("Cannot replay: the flight log cannot be read: No such file") !=
           std::string::npos;
  });
  std::string seen;
  for (const std::string& text : texts)
    seen += text + "\n";
  EXPECT_TRUE(said) << seen;
}

// A results file of a hundred thousand lines is read once, at the start: showing the menu and
// the book again and again reads none of it again.
TEST_F(TrainerFiles, TheMenusWorkPerShowingDoesNotGrowWithTheResults) {
  if (!test_support::straceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  constexpr int kLines = 100000;
  ASSERT_EQ(fly().exitCode, 0);
  const std::string line = test_support::slurp(results());
  {
    std::ofstream out(results(), std::ios::binary | std::ios::app);
    for (int i = 1; i < kLines; ++i)
      out << line;
  }
  const auto readsOfResults = [&](int showings) {
    std::string keys;
    int at = 500;
    for (int i = 0; i < showings; ++i, at += 1000)
      keys += std::to_string(at) + ":B " + std::to_string(at + 500) + ":ESC ";
    keys += std::to_string(at) + ":ESC";
    const ProcessResult r = test_support::runInFolder(
        root_.path(), "env XDG_DATA_HOME='" + root_.path().string() +
                          "' NORVANE_VIDEO=headless NORVANE_KEYS='" + keys + "' " +
                          test_support::underStrace(traceFile(), "read,pread64") + "'" +
                          NORVANE_NRVTRAIN "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Trace trace(test_support::slurp(traceFile()));
    int reads = 0;
    for (const char* call : {"read", "pread64"})
      for (int n = 1; (n = trace.occurrence(call, "results.jsonl>", n)) > 0; ++n)
        ++reads;
    return reads;
  };
  const int once = readsOfResults(1);
  EXPECT_GT(once, 0);
  EXPECT_EQ(readsOfResults(10), once);
}

}  // namespace
}  // namespace norvane
