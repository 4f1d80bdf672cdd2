#include "grading/drill_results.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "grading/results_file.h"
#include "platform/durable_files.h"
#include "sim/version.h"

namespace norvane::grading {
namespace {

using nlohmann::json;

// A time per answer that no clock gives: a damaged line, not a slow student.
constexpr double kLongestSeconds = 24 * 3600.0;

DrillAnswer answerFrom(const json& object) {
  DrillAnswer answer;
  answer.question = object.at("question").get<std::string>();
  answer.given = object.at("answer").get<std::string>();
  answer.expected = object.at("expected").get<std::string>();
  answer.right = object.at("right").get<bool>();
  answer.seconds = object.at("seconds").get<double>();
  if (!std::isfinite(answer.seconds) || answer.seconds < 0 || answer.seconds > kLongestSeconds)
    throw std::invalid_argument("seconds");
  return answer;
}

}  // namespace

int DrillRecord::rightAnswers() const {
  return static_cast<int>(
      std::count_if(answers.begin(), answers.end(), [](const DrillAnswer& a) { return a.right; }));
}

DrillRecord makeDrillRecord(DrillKind kind, std::vector<DrillAnswer> answers,
                            std::chrono::system_clock::time_point when) {
  return {resultTimeText(when), std::string(kVersion), kind, std::move(answers)};
}

std::string drillLine(const DrillRecord& record) {
  json answers = json::array();
  for (const DrillAnswer& answer : record.answers) {
    answers.push_back({{"question", answer.question},
                       {"answer", answer.given},
                       {"expected", answer.expected},
                       {"right", answer.right},
                       {"seconds", std::round(answer.seconds * 100) / 100}});
  }
  const json object{{std::string(kDrillLineKey), drillName(record.kind)},
                    {"time", record.time},
                    {"version", record.version},
                    {"attempts", record.answers.size()},
                    {"right", record.rightAnswers()},
                    {"answers", answers}};
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<DrillRecord> drillRecordOf(std::string_view line) {
  const json object = json::parse(line, nullptr, false);
  if (object.is_discarded() || !object.is_object() || !object.contains(kDrillLineKey))
    return std::nullopt;
  try {
    const auto kind = drillByName(object.at(kDrillLineKey).get<std::string>());
    if (!kind) return std::nullopt;
    DrillRecord record;
    record.kind = *kind;
    record.time = object.at("time").get<std::string>();
    record.version = object.at("version").get<std::string>();
    for (const json& answer : object.at("answers"))
      record.answers.push_back(answerFrom(answer));
    return record;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool appendDrillRecord(const std::filesystem::path& file, const DrillRecord& record,
                       std::string& error) {
  return appendResultLine(file, drillLine(record), error);
}

std::vector<DrillRecord> readDrillRecords(const std::filesystem::path& file) {
  std::vector<DrillRecord> records;
  for (const std::string& line : readWholeLines(file).lines)
    if (auto record = drillRecordOf(line)) records.push_back(std::move(*record));
  return records;
}

DrillProgress drillProgress(DrillKind kind, const std::vector<DrillRecord>& records) {
  DrillProgress progress;
  progress.kind = kind;
  for (const DrillRecord& record : records) {
    if (record.kind != kind) continue;
    ++progress.rounds;
    for (const DrillAnswer& answer : record.answers) {
      ++progress.answers;
      if (!answer.right) {
        progress.streak = 0;
        continue;
      }
      ++progress.right;
      progress.bestStreak = std::max(progress.bestStreak, ++progress.streak);
      if (!progress.bestSeconds || answer.seconds < *progress.bestSeconds)
        progress.bestSeconds = answer.seconds;
    }
  }
  return progress;
}

std::vector<DrillProgress> drillsProgress(const std::vector<DrillRecord>& records) {
  std::vector<DrillProgress> drills;
  for (const DrillKind kind : kDrillKinds)
    drills.push_back(drillProgress(kind, records));
  return drills;
}

bool drillPassed(const DrillProgress& progress) {
  return progress.bestStreak >= kDrillPassingStreak;
}

LessonState drillLessonState(const std::vector<DrillProgress>& drills) {
  if (std::all_of(drills.begin(), drills.end(), drillPassed)) return LessonState::Passed;
  if (std::all_of(drills.begin(), drills.end(),
                  [](const DrillProgress& drill) { return drill.answers > 0; }))
    return LessonState::Done;
  return LessonState::NotYet;
}

}  // namespace norvane::grading
