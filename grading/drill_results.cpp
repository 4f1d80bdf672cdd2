/*
 * Turns a round of a quick drill into one line of JSON, reads such lines back and sums them into
 * running totals. A record goes from makeDrillRecord through drillLine to the results file;
 * drillRecordOf gives back a record or none, and drillProgress passes those of one kind to
 * addRound. Records must come in the order they were flown, because the streak carries over from
 * one to the next.
 */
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
  // NaN is neither below 0 nor above the limit, so it needs the finiteness test. The throw ends in
  // drillRecordOf's catch: one bad time drops the whole round, not just this answer.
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
  // The two counts are not read back by drillRecordOf; rightAnswers counts again from the answers.
  const json object{{std::string(kDrillLineKey), drillName(record.kind)},
                    {"time", record.time},
                    {"version", record.version},
                    {"attempts", record.answers.size()},
                    {"right", record.rightAnswers()},
                    {"answers", answers}};
  // Indent -1 keeps the object on one line, and `replace` substitutes invalid UTF-8 where the
  // default handler would throw.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<DrillRecord> drillRecordOf(std::string_view line) {
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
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

Kept appendDrillRecord(const std::filesystem::path& file, const DrillRecord& record,
                       std::string& error) {
  return appendLineDurably(file, drillLine(record), error);
}

void addRound(DrillProgress& progress, const DrillRecord& record) {
  ++progress.rounds;
  for (const DrillAnswer& answer : record.answers) {
    ++progress.answers;
    if (!answer.right) {
      progress.streak = 0;
      continue;
    }
    ++progress.right;
    // The streak is raised before it is compared: with both at 4, a right answer makes both 5.
    progress.bestStreak = std::max(progress.bestStreak, ++progress.streak);
    // Wrong answers have already left through `continue`, so a quick wrong guess cannot set the
    // best time.
    if (!progress.bestSeconds || answer.seconds < *progress.bestSeconds)
      progress.bestSeconds = answer.seconds;
  }
}

DrillProgress drillProgress(DrillKind kind, const std::vector<DrillRecord>& records) {
  DrillProgress progress;
  progress.kind = kind;
  for (const DrillRecord& record : records)
    if (record.kind == kind) addRound(progress, record);
  return progress;
}

std::vector<DrillProgress> drillsProgress(const std::vector<DrillRecord>& records) {
  std::vector<DrillProgress> drills;
  for (const DrillKind kind : kDrillKinds)
    drills.push_back(drillProgress(kind, records));
  return drills;
}

// The best streak never falls, so a later mistake does not undo a pass. Six right answers ending
// one round and four beginning the next also make the ten.
bool drillPassed(const DrillProgress& progress) {
  return progress.bestStreak >= kDrillPassingStreak;
}

}  // namespace norvane::grading
