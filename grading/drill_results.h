// A round of a quick drill in the results file: one line of its own kind beside the flown
// attempts ({"drill":"hold-entry", ...}), which the attempts' reader passes over; and each
// drill's progress worked out from those lines: answers, right answers, the streak of right
// answers now and the quickest right answer. ResultsHistory (progress.h) follows it as the file
// grows.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "grading/drills.h"
#include "platform/durable_files.h"

namespace norvane::grading {

struct DrillAnswer {
  std::string question;  // what was asked, in a few words or a code
  std::string given;     // the student's answer as shown, "time up" when none came in time
  std::string expected;  // the right answer as shown
  bool right = false;
  double seconds = 0;  // from the question shown to the answer
  friend bool operator==(const DrillAnswer&, const DrillAnswer&) = default;
};

struct DrillRecord {
  std::string time;  // UTC, as the attempts' lines
  std::string version;
  DrillKind kind = DrillKind::HoldEntry;
  std::vector<DrillAnswer> answers;
  int rightAnswers() const;
  friend bool operator==(const DrillRecord&, const DrillRecord&) = default;
};

// The round's record at `when`, with this program's version.
DrillRecord makeDrillRecord(DrillKind kind, std::vector<DrillAnswer> answers,
                            std::chrono::system_clock::time_point when);

// The record as one line of JSON, without a newline; and back (none when it is not a drill's
// line or lacks a field).
std::string drillLine(const DrillRecord& record);
std::optional<DrillRecord> drillRecordOf(std::string_view line);

// Appends the round's line to the results file as the attempts' lines are appended: Kept::No
// (with `error`) leaves the file as it was.
Kept appendDrillRecord(const std::filesystem::path& file, const DrillRecord& record,
                       std::string& error);

struct DrillProgress {
  DrillKind kind = DrillKind::HoldEntry;
  int rounds = 0;
  int answers = 0;
  int right = 0;
  int streak = 0;  // right answers in a row up to the last one
  int bestStreak = 0;
  std::optional<double> bestSeconds;  // the quickest right answer
  double rightShare() const { return answers == 0 ? 0.0 : double(right) / answers; }
};

// `record` added to the progress of its drill, which comes after every round already in it.
void addRound(DrillProgress& progress, const DrillRecord& record);

// The progress of `kind` from `records` in the order of the results file.
DrillProgress drillProgress(DrillKind kind, const std::vector<DrillRecord>& records);

// Every drill's progress, in the order of kDrillKinds.
std::vector<DrillProgress> drillsProgress(const std::vector<DrillRecord>& records);

// A drill is passed by a whole round's worth of right answers in a row (the trainer's own).
inline constexpr int kDrillPassingStreak = kDrillQuestions;
bool drillPassed(const DrillProgress& progress);

}  // namespace norvane::grading
