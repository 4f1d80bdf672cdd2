#include "grading/results_file.h"

#include <time.h>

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
  json object{{"time", record.time},       {"version", record.version},
              {"code", record.code},       {"standard", record.standard},
              {"criteria", criteria},      {"overall", record.overall},
              {"map_used", record.mapUsed}};
  if (!record.attempt.empty()) object["attempt"] = record.attempt;
  if (!record.flightLog.empty()) object["log"] = record.flightLog;
  // Invalid UTF-8 cannot come from our own texts; replacing it keeps the line whole anyway.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

Kept appendResult(const std::filesystem::path& file, const ResultRecord& record,
                  std::string& error) {
  return appendLineDurably(file, resultLine(record), error);
}

ParsedResultLine parseResultLine(std::string_view line) {
  const json object = json::parse(line, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return {std::nullopt, "is not a JSON object"};
  try {
    return {recordFrom(object), ""};
  } catch (const std::exception& fault) {
    return {std::nullopt, "lacks a field or has a wrong one (" + std::string(fault.what()) + ")"};
  }
}

ReadResults readResults(const std::filesystem::path& file) {
  ReadResults results;
  GrowingFileReader reader(file);
  std::size_t number = 0;
  const GrowingFileReader::Status status = reader.readNew(
      [&](std::string_view line) {
        ++number;
        ParsedResultLine parsed = parseResultLine(line);
        if (parsed.record) {
          results.records.push_back(std::move(*parsed.record));
        } else {
          results.warnings.push_back(file.filename().string() + " line " + std::to_string(number) +
                                     " " + parsed.error + ": skipped");
        }
      },
      [] {});
  results.error = status.error;
  if (reader.endsInsideLine()) {
    results.warnings.push_back(file.filename().string() + " line " + std::to_string(number + 1) +
                               " was cut off while being written: skipped");
  }
  return results;
}

}  // namespace norvane::grading
