/*
 * Turns a graded flight into one line of JSON and reads such lines back. Writing goes from
 * makeResultRecord through resultLine to appendResult; reading goes from readResults through
 * parseResultLine to a RecordReader, which fills a record while the parser calls it. The reader is
 * a small state machine: its place in the document decides what each callback may accept, and bit
 * masks note which fields have been seen. A line is accepted as a whole or passed over with a
 * reason, so one damaged line does not stop the rest from being read. The field names written must
 * match the reader's tables.
 */
#include "grading/results_file.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "platform/durable_files.h"
#include "sim/version.h"

namespace norvane::grading {
namespace {

using nlohmann::json;

// The id is not written; the reader finds it again from the name. A missing value becomes null,
// which the reader accepts for this field alone.
json criterionJson(const ResultCriterion& criterion) {
  return {{"name", criterion.name},
          {"value", criterion.value ? json(*criterion.value) : json(nullptr)},
          {"value_text", criterion.valueText},
          {"limit", criterion.limitText},
          {"unit", criterion.unit},
          {"source", criterion.source},
          {"role", criterion.role},
          {"result", resultName(criterion.passed)}};
}

// Reads one line into a record as the JSON parser meets it, without building the document in
// between (a results file of any length is read at every start). Every field of a record and of
// each criterion must be there with its type; fields of later versions are passed over.
class RecordReader final : public nlohmann::json_sax<json> {
 public:
  // Filled piece by piece during the parse, so it may be half filled; use it only after complete()
  // has returned true.
  ResultRecord record;
  std::string fault;   // why the line is no record
  bool drill = false;  // a drill's round, not an attempt, when whole

  // Call once the parse has ended. The fault is looked at first because text after the closing
  // brace is reported when the place is already Done. A drill's round gives false without setting
  // a fault, which is how parseResultLine tells it from a damaged line.
  bool complete() {
    if (!fault.empty()) return false;
    if (place_ != Place::Done) return failed("is not a JSON object");
    if (drill) return false;
    for (std::size_t field = 0; field < kRequiredTopFields; ++field)
      if ((seen_ & bit(field)) == 0)
        return failed("lacks the field " + std::string(kTopFields[field]));
    return true;
  }

  bool null() override { return value(Value{}); }
  bool boolean(bool flag) override { return value(Value{Kind::Flag, flag, 0, nullptr}); }
  // Integers are widened to double, so a value stored as 3 and one stored as 3.0 read the same.
  bool number_integer(number_integer_t number) override { return numberValue(double(number)); }
  bool number_unsigned(number_unsigned_t number) override { return numberValue(double(number)); }
  bool number_float(number_float_t number, const string_t&) override { return numberValue(number); }
  bool string(string_t& text) override { return value(Value{Kind::Text, false, 0, &text}); }
  bool binary(binary_t&) override { return failed("holds binary data"); }

  // While something unknown is being passed over, only the depth is counted. Otherwise an object
  // is welcome in two places: as the whole line and as an element of the criteria.
  bool start_object(std::size_t) override {
    if (skipping_ > 0) return ++skipping_ > 0;
    switch (place_) {
      case Place::Start:
        place_ = Place::Top;
        return true;
      case Place::Criteria:
        place_ = Place::Criterion;
        // The last criterion was moved from, and its seen bits would hide a field missing from
        // this one, so both start afresh.
        criterion_ = {};
        criterionSeen_ = 0;
        return true;
      case Place::Top:
      case Place::Criterion:
        return startNested();
      case Place::Changes:
        return failed("has an instructor's change that is no text");
      case Place::Done:
        break;
    }
    return failed("is not a JSON object");
  }

  // Closing a skipped object lowers the depth, and the comparison is true by design, as returning
  // false would stop the parser. Outside skipping, the object that ends is either a criterion,
  // which is checked and stored, or the record itself.
  bool end_object() override {
    if (skipping_ > 0) return --skipping_ >= 0;
    if (place_ == Place::Criterion) {
      for (std::size_t field = 0; field < kCriterionFields.size(); ++field)
        if ((criterionSeen_ & bit(field)) == 0)
          return failed("has a criterion without " + std::string(kCriterionFields[field]));
      // Read by the name it was stored under, known from then on by its id.
      criterion_.id = criterionIdOf(criterion_.name);
      record.criteria.push_back(std::move(criterion_));
      place_ = Place::Criteria;
      return true;
    }
    place_ = Place::Done;
    return true;
  }

  bool start_array(std::size_t) override {
    if (skipping_ > 0) return ++skipping_ > 0;
    if (place_ == Place::Top && field_ == kCriteria) {
      seen_ |= bit(kCriteria);
      // If the key comes twice in one line, the later array replaces the earlier one, as a
      // repeated text field also does.
      record.criteria.clear();
      place_ = Place::Criteria;
      return true;
    }
    if (place_ == Place::Top && field_ == kInstructor) {
      seen_ |= bit(kInstructor);
      record.instructorChanges.clear();
      place_ = Place::Changes;
      return true;
    }
    if (place_ == Place::Start) return failed("is not a JSON object");
    if (place_ == Place::Changes) return failed("has an instructor's change that is no text");
    if (place_ == Place::Criteria) return failed("has a criterion that is no object");
    return startNested();
  }

  // The arrays entered without skipping are the criteria and the instructor's changes, both direct
  // fields of the record, so the way back is to Top in either case.
  bool end_array() override {
    if (skipping_ > 0) return --skipping_ >= 0;
    place_ = Place::Top;
    return true;
  }

  // Remembers which field the next value belongs to. A name not in the table gives an index equal
  // to the table's size, and known_ then keeps that index from being used.
  bool key(string_t& name) override {
    if (skipping_ > 0) return true;
    // Checked for keys of the outermost object only, so the same word deeper in a line does not
    // make it a drill.
    if (place_ == Place::Top && name == kDrillLineKey) drill = true;
    const auto& fields = place_ == Place::Top ? std::span<const std::string_view>(kTopFields)
                                              : std::span<const std::string_view>(kCriterionFields);
    field_ =
        static_cast<std::size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
    known_ = field_ < fields.size();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return failed("is not a JSON object");
  }

 private:
  // The fields of a record, those it must have first, and of a criterion (all it must have).
  static constexpr std::array<std::string_view, 12> kTopFields{
      "time",     "version", "code", "standard",        "criteria",   "overall",
      "map_used", "attempt", "log",  "heading_readout", "instructor", "failures"};
  // Covers time to map_used. Later entries may be absent, so a new field belongs at the end of the
  // table; inserting one earlier would shift the index constants and the pointer table in
  // topValue.
  static constexpr std::size_t kRequiredTopFields = 7;
  static constexpr std::size_t kCriteria = 4;
  static constexpr std::size_t kMapUsed = 6;
  static constexpr std::size_t kHeadingReadout = 9;  // lines from before it lack it: not used
  static constexpr std::size_t kInstructor = 10;     // written only for a changed attempt
  static constexpr std::array<std::string_view, 8> kCriterionFields{
      "name", "value", "value_text", "limit", "unit", "source", "role", "result"};
  static constexpr std::size_t kValue = 1;
  static constexpr std::size_t kResult = 7;

  enum class Place { Start, Top, Criteria, Criterion, Changes, Done };
  enum class Kind { Null, Flag, Number, Text };
  struct Value {
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    // Borrowed from the parser for the length of one callback; what is kept must be copied.
    const std::string* text = nullptr;
  };

  // One bit for each field index: the twelve top fields use bits 0 to 11, well within an unsigned.
  static unsigned bit(std::size_t field) { return 1u << field; }

  // Keeps the first reason and returns false, which makes the parser stop; callbacks can therefore
  // return its result directly.
  bool failed(std::string why) {
    if (fault.empty()) fault = std::move(why);
    return false;
  }

  bool numberValue(double number) { return value(Value{Kind::Number, false, number, nullptr}); }

  // An object or array as the value of a key: passed over when the key is none of ours.
  bool startNested() {
    if (known_) return wrongType();
    // Counts open brackets from here. For an unknown key holding {"a": [1]} the depth goes 1, 2,
    // 1, 0, and at 0 normal reading resumes.
    skipping_ = 1;
    return true;
  }

  // Needs a known field, since field_ indexes the table here.
  bool wrongType() {
    const auto& fields = place_ == Place::Top ? std::span<const std::string_view>(kTopFields)
                                              : std::span<const std::string_view>(kCriterionFields);
    return failed("has a wrong " + std::string(fields[field_]));
  }

  // Every scalar arrives here, whatever its type, and is routed by place. The last line catches a
  // bare number or text standing as the whole line.
  bool value(const Value& v) {
    if (skipping_ > 0) return true;
    if (place_ == Place::Top) return topValue(v);
    if (place_ == Place::Criterion) return criterionValue(v);
    if (place_ == Place::Criteria) return failed("has a criterion that is no object");
    if (place_ == Place::Changes) {
      if (v.kind != Kind::Text) return failed("has an instructor's change that is no text");
      record.instructorChanges.push_back(*v.text);
      return true;
    }
    return failed("is not a JSON object");
  }

  bool text(const Value& v, std::string& into) {
    if (v.kind != Kind::Text) return wrongType();
    into = *v.text;
    return true;
  }

  // An unknown key is ignored whatever its value, which lets lines with added fields still be
  // read.
  bool topValue(const Value& v) {
    if (!known_) return true;
    seen_ |= bit(field_);
    if (field_ == kMapUsed) {
      if (v.kind != Kind::Flag) return wrongType();
      record.mapUsed = v.flag;
      return true;
    }
    if (field_ == kHeadingReadout) {
      if (v.kind != Kind::Flag) return wrongType();
      record.headingReadoutUsed = v.flag;
      return true;
    }
    // Lined up with kTopFields by position. The empty entries are fields that hold no text: the
    // two flags have returned above, so reaching one means that criteria or instructor came as a
    // plain value instead of an array.
    std::array<std::string*, kTopFields.size()> fields{
        &record.time,      &record.version, &record.code, &record.standard,
        nullptr,           &record.overall, nullptr,      &record.attempt,
        &record.flightLog, nullptr,         nullptr,      &record.failures};
    if (fields[field_] == nullptr) return wrongType();
    return text(v, *fields[field_]);
  }

  bool criterionValue(const Value& v) {
    if (!known_) return true;
    criterionSeen_ |= bit(field_);
    if (field_ == kValue) {
      if (v.kind == Kind::Null) {
        criterion_.value.reset();
      } else if (v.kind == Kind::Number) {
        criterion_.value = v.number;
      } else {
        return wrongType();
      }
      return true;
    }
    if (field_ == kResult) {
      // Any other word is refused rather than counted as not passed.
      if (v.kind != Kind::Text || (*v.text != resultName(true) && *v.text != resultName(false)))
        return wrongType();
      criterion_.passed = *v.text == resultName(true);
      return true;
    }
    // Lined up with kCriterionFields. The two empty entries, value and result, have returned
    // above, so no null check is needed before the pointer is used.
    std::array<std::string*, kCriterionFields.size()> fields{
        &criterion_.name,      nullptr,          &criterion_.valueText,
        &criterion_.limitText, &criterion_.unit, &criterion_.source,
        &criterion_.role,      nullptr};
    return text(v, *fields[field_]);
  }

  Place place_ = Place::Start;
  // Depth inside a value being passed over; 0 means that callbacks are acted on.
  int skipping_ = 0;
  std::size_t field_ = 0;
  bool known_ = false;
  unsigned seen_ = 0;
  unsigned criterionSeen_ = 0;
  ResultCriterion criterion_;
};

// UTC to the whole second, ending in Z, so the text does not depend on the machine's time zone.
// With a four-digit year it takes 20 characters and fits the buffer.
std::string utcText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Restorations and the pilot's report count as well as the failures themselves, so the text tells
// the whole course of a failure.
bool isFailureEvent(EventKind kind) {
  switch (kind) {
    case EventKind::VorFailed:
    case EventKind::AdfFailed:
    case EventKind::DmeFailed:
    case EventKind::HeadingFailed:
    case EventKind::VorRestored:
    case EventKind::AdfRestored:
    case EventKind::DmeRestored:
    case EventKind::HeadingRestored:
    case EventKind::FailureReported:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string failuresText(const Grade& grade) {
  std::string text;
  for (const Event& event : grade.events) {
    if (!isFailureEvent(event.kind)) continue;
    if (!text.empty()) text += ", ";
    text += std::string(eventName(event.kind)) + " at " +
            std::to_string(static_cast<long long>(std::floor(event.time))) + " s";
  }
  return text;
}

// The attempt, the flight log and the use of the heading readout are not set here and keep their
// defaults unless the caller fills them in.
ResultRecord makeResultRecord(const Exercise& exercise, Standard standard, const Grade& grade,
                              std::chrono::system_clock::time_point when) {
  ResultRecord record;
  record.time = utcText(when);
  record.version = std::string(kVersion);
  record.code = exerciseCode(exercise);
  record.standard = std::string(standardName(standard));
  for (const Criterion& criterion : grade.criteria) {
    // Initialised by position, so the order must follow the members of ResultCriterion.
    record.criteria.push_back({criterion.name, criterion.id, criterion.value, criterion.valueText,
                               criterion.limitText, criterion.unit,
                               std::string(sourceName(criterion.source)),
                               std::string(roleName(criterion.role)), criterion.passed});
  }
  record.overall = std::string(overallName(grade.overall));
  record.mapUsed = grade.mapAircraftShown;
  // Every change the instructor made, in the order of the flight.
  std::vector<std::pair<double, std::string>> changes;
  for (const InstructorChange& change : grade.instructorChanges)
    changes.emplace_back(change.time, changeText(change));
  for (const FailureChange& change : grade.instructorFailures)
    changes.emplace_back(change.time, failureKeyText(change));
  // The two lists are joined one after the other, so they must be sorted by time. Being stable,
  // the sort keeps a setting change ahead of a failure change made at the same moment: changes at
  // 40 and 95 with a failure at 40 give change, failure, change.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& change : changes)
    record.instructorChanges.push_back(std::move(change.second));
  record.failures = failuresText(grade);
  return record;
}

std::filesystem::path resultsFilePath(const std::filesystem::path& dataFolder) {
  return dataFolder / "results.jsonl";
}

// Gives compact JSON without a line break, since the file holds one record a line; breaks inside
// texts are escaped.
std::string resultLine(const ResultRecord& record) {
  json criteria = json::array();
  for (const ResultCriterion& criterion : record.criteria)
    criteria.push_back(criterionJson(criterion));
  json object{{"time", record.time},        {"version", record.version},
              {"code", record.code},        {"standard", record.standard},
              {"criteria", criteria},       {"overall", record.overall},
              {"map_used", record.mapUsed}, {"heading_readout", record.headingReadoutUsed}};
  // The optional fields are written only when they hold something, and the reader leaves them
  // empty when they are absent.
  if (!record.attempt.empty()) object["attempt"] = record.attempt;
  if (!record.flightLog.empty()) object["log"] = record.flightLog;
  if (!record.instructorChanges.empty()) object["instructor"] = record.instructorChanges;
  if (!record.failures.empty()) object["failures"] = record.failures;
  // Invalid UTF-8 cannot come from our own texts; replacing it keeps the line whole anyway.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

Kept appendResult(const std::filesystem::path& file, const ResultRecord& record,
                  std::string& error) {
  return appendLineDurably(file, resultLine(record), error);
}

std::string resultTimeText(std::chrono::system_clock::time_point when) {
  return utcText(when);
}

ParsedResultLine parseResultLine(std::string_view line) {
  RecordReader reader;
  json::sax_parse(line, &reader, json::input_format_t::json, true, true);
  const bool whole = reader.complete();
  // Must come before the test of whole, which is false for a drill too.
  if (reader.drill && reader.fault.empty()) return {std::nullopt, "", true};
  if (!whole) return {std::nullopt, reader.fault, false};
  return {std::move(reader.record), "", false};
}

ReadResults readResults(const std::filesystem::path& file) {
  ReadResults results;
  GrowingFileReader reader(file);
  std::size_t number = 0;
  const GrowingFileReader::Status status = reader.readNew(
      [&](std::string_view line) {
        // Counts drills and damaged lines as well, so that the number in a warning points to the
        // right line.
        ++number;
        ParsedResultLine parsed = parseResultLine(line);
        if (parsed.record) {
          results.records.push_back(std::move(*parsed.record));
        } else if (!parsed.drill) {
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
