#include "grading/results_file.h"

#include <time.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/durable_files.h"
#include "sim/version.h"

namespace norvane::grading {
namespace {

using nlohmann::json;

json criterionJson(const ResultCriterion& criterion) {
  return {{"name", criterion.name},
          {"value", criterion.value ? json(*criterion.value) : json(nullptr)},
          {"value_text", criterion.valueText},
          {"limit", criterion.limitText},
          {"unit", criterion.unit},
          {"source", criterion.source},
          {"role", criterion.role},
          {"result", criterion.passed ? "pass" : "fail"}};
}

ResultCriterion criterionFrom(const json& object) {
  ResultCriterion criterion;
  criterion.name = object.at("name").get<std::string>();
  const json& value = object.at("value");
  if (!value.is_null()) criterion.value = value.get<double>();
  criterion.valueText = object.at("value_text").get<std::string>();
  criterion.limitText = object.at("limit").get<std::string>();
  criterion.unit = object.at("unit").get<std::string>();
  criterion.source = object.at("source").get<std::string>();
  criterion.role = object.at("role").get<std::string>();
  const std::string result = object.at("result").get<std::string>();
  if (result != "pass" && result != "fail") throw std::invalid_argument("result " + result);
  criterion.passed = result == "pass";
  return criterion;
}

ResultRecord recordFrom(const json& object) {
  ResultRecord record;
  record.time = object.at("time").get<std::string>();
  record.version = object.at("version").get<std::string>();
  record.code = object.at("code").get<std::string>();
  record.standard = object.at("standard").get<std::string>();
  for (const json& criterion : object.at("criteria"))
    record.criteria.push_back(criterionFrom(criterion));
  record.overall = object.at("overall").get<std::string>();
  record.mapUsed = object.at("map_used").get<bool>();
  // Lines from before the readout was offered lack it: it was not used.
  if (object.contains("heading_readout"))
    record.headingReadoutUsed = object.at("heading_readout").get<bool>();
  if (object.contains("attempt")) record.attempt = object.at("attempt").get<std::string>();
  if (object.contains("log")) record.flightLog = object.at("log").get<std::string>();
  return record;
}

std::string utcText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Whether the file ends inside a line, torn by a cut while it was being written.
bool endsInsideLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = '\n';
  in.get(last);
  return in && last != '\n';
}

}  // namespace

ResultRecord makeResultRecord(const Exercise& exercise, Standard standard, const Grade& grade,
                              std::chrono::system_clock::time_point when) {
  ResultRecord record;
  record.time = utcText(when);
  record.version = std::string(kVersion);
  record.code = exerciseCode(exercise);
  record.standard = std::string(standardName(standard));
  for (const Criterion& criterion : grade.criteria) {
    record.criteria.push_back({criterion.name, criterion.value, criterion.valueText,
                               criterion.limitText, criterion.unit,
                               std::string(sourceName(criterion.source)),
                               std::string(roleName(criterion.role)), criterion.passed});
  }
  record.overall = std::string(overallName(grade.overall));
  record.mapUsed = grade.mapAircraftShown;
  return record;
}

std::filesystem::path resultsFilePath(const std::filesystem::path& dataFolder) {
  return dataFolder / "results.jsonl";
}

std::string resultLine(const ResultRecord& record) {
  json criteria = json::array();
  for (const ResultCriterion& criterion : record.criteria)
    criteria.push_back(criterionJson(criterion));
  json object{{"time", record.time},        {"version", record.version},
              {"code", record.code},        {"standard", record.standard},
              {"criteria", criteria},       {"overall", record.overall},
              {"map_used", record.mapUsed}, {"heading_readout", record.headingReadoutUsed}};
  if (!record.attempt.empty()) object["attempt"] = record.attempt;
  if (!record.flightLog.empty()) object["log"] = record.flightLog;
  // Invalid UTF-8 cannot come from our own texts; replacing it keeps the line whole anyway.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool appendResultLine(const std::filesystem::path& file, std::string_view line,
                      std::string& error) {
  if (file.has_parent_path() && !makeFolders(file.parent_path(), error)) return false;
  // Ending a torn line first keeps the new record out of it: the reader skips the torn one.
  if (endsInsideLine(file) && !appendLineDurably(file, "", error)) return false;
  return appendLineDurably(file, line, error);
}

bool appendResult(const std::filesystem::path& file, const ResultRecord& record,
                  std::string& error) {
  return appendResultLine(file, resultLine(record), error);
}

std::string resultTimeText(std::chrono::system_clock::time_point when) {
  return utcText(when);
}

ReadResults readResults(const std::filesystem::path& file) {
  ReadResults results;
  const WholeLines whole = readWholeLines(file);
  std::error_code ignored;
  if (!whole.opened && std::filesystem::exists(file, ignored)) {
    results.warnings.push_back(file.string() + " cannot be read: no earlier results shown");
    return results;
  }
  for (std::size_t i = 0; i < whole.lines.size(); ++i) {
    const std::string& line = whole.lines[i];
    const std::string where = file.filename().string() + " line " + std::to_string(i + 1);
    const json object = json::parse(line, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
      results.warnings.push_back(where + " is not a JSON object: skipped");
      continue;
    }
    // A drill's round is a line of its own kind, read by the drills' progress.
    if (object.contains(kDrillLineKey)) continue;
    try {
      results.records.push_back(recordFrom(object));
    } catch (const std::exception& fault) {
      results.warnings.push_back(where + " lacks a field or has a wrong one (" +
                                 std::string(fault.what()) + "): skipped");
    }
  }
  if (whole.tornLastLine) {
    results.warnings.push_back(file.filename().string() + " line " +
                               std::to_string(whole.lines.size() + 1) +
                               " was cut off while being written: skipped");
  }
  return results;
}

}  // namespace norvane::grading
