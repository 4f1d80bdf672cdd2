// The results file: one JSON object a line for every attempt, appended whole and synced, so a
// power cut loses at most the line being written; reading skips a torn or damaged line with a
// warning and never fails.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "platform/durable_files.h"

namespace norvane::grading {

struct ResultCriterion {
  std::string name;               // as stored
  std::optional<CriterionId> id;  // the table's criterion of that name; none for one unknown
  std::optional<double> value;
  std::string valueText;
  std::string limitText;
  std::string unit;
  std::string source;  // sourceName
  std::string role;    // roleName
  bool passed = false;
  friend bool operator==(const ResultCriterion&, const ResultCriterion&) = default;
};

struct ResultRecord {
  std::string time;  // UTC, "2026-12-20T08:15:00Z"
  std::string version;
  std::string code;
  std::string standard;  // standardName
  std::vector<ResultCriterion> criteria;
  std::string overall;  // overallName
  bool mapUsed = false;
  bool headingReadoutUsed = false;  // flown with the heading readout over its indicator
  // How the attempt came about: kReviewAttempt, kTakeOverAttempt, or empty for one flown from
  // the start as chosen; written only when not empty.
  std::string attempt;
  std::string flightLog;  // the name of the attempt's flight log, empty when none was kept
  // What the instructor changed during the attempt, a few words each ("wind 270/25 at once at
  // 1:05"); written only when any, and an attempt with any is changed by the instructor.
  std::vector<std::string> instructorChanges;
  bool changedByInstructor() const { return !instructorChanges.empty(); }
  // The instruments' failures, restorations and reports in flight, in time order: "ADF failed
  // at 90 s, failure reported at 97 s"; empty (and not written) when nothing failed.
  std::string failures;
  friend bool operator==(const ResultRecord&, const ResultRecord&) = default;
};

inline constexpr std::string_view kReviewAttempt = "review";
inline constexpr std::string_view kTakeOverAttempt = "take-over";

// The record of one graded attempt at `when`, with this program's version.
ResultRecord makeResultRecord(const Exercise& exercise, Standard standard, const Grade& grade,
                              std::chrono::system_clock::time_point when);

// The failures of a graded attempt as its results line names them.
std::string failuresText(const Grade& grade);

// "results.jsonl" in `dataFolder` (userDataFolder()).
std::filesystem::path resultsFilePath(const std::filesystem::path& dataFolder);

// The record as one line of JSON, without a newline.
std::string resultLine(const ResultRecord& record);

// Appends the record's line to `file`, creating its folder and the file when needed; a line
// torn by an earlier cut is ended first, so the new one stays whole. Not kept (with `error`):
// the file is as it was; not known to be safe: the line is in the file, but the disk did not
// confirm it.
Kept appendResult(const std::filesystem::path& file, const ResultRecord& record,
                  std::string& error);

// The time of a line, UTC: "2026-12-20T08:15:00Z".
std::string resultTimeText(std::chrono::system_clock::time_point when);

// The key that makes a line a drill's round rather than an attempt.
inline constexpr std::string_view kDrillLineKey = "drill";

struct ParsedResultLine {
  std::optional<ResultRecord> record;
  std::string error;   // why the line is skipped
  bool drill = false;  // a drill's round: no attempt, and no damage either
};
ParsedResultLine parseResultLine(std::string_view line);

struct ReadResults {
  std::vector<ResultRecord> records;
  std::vector<std::string> warnings;  // one for each line skipped, naming its number and why
  std::string error;                  // why the file cannot be read; empty when it can
};

// Every readable record of `file`; a missing file has none and no warning.
ReadResults readResults(const std::filesystem::path& file);

}  // namespace norvane::grading
