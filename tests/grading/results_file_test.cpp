/*
 * Takes graded flights through the results file and back: a simulated flight is graded, made into
 * a ResultRecord, written as one line of JSON and parsed to a record that must equal the first.
 * The attempt helper supplies most of the records. Some tests work on single lines through
 * resultLine and parseResultLine, others on files in a TempFolder through appendResult and
 * readResults. Damage is made by editing the text of a good line or by appending raw bytes, and
 * the tests then check which error or warning comes back and that the good records are still read.
 */
#include "grading/results_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "sim/version.h"
#include "tests/support/temp_folder.h"

namespace norvane::grading {
namespace {

using test_support::TempFolder;

// Binary mode keeps the newline bytes as they are on disk. A file that cannot be opened gives an
// empty string.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds exactly the bytes given, so a caller who wants a whole line must bring the newline. The
// stream is a temporary, closed at the end of the statement, so the text is in the file before the
// next read.
void appendRaw(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// A graded attempt: on the course all the way with the map aircraft shown for a while.
ResultRecord attempt(const std::string& code, Standard standard, bool abandoned) {
  const Exercise exercise = exerciseOf(code);
  // The flight is the same for each code: 150 seconds on heading 090 with no answer given. For
  // ORIENT-S3 that means a failed attempt, which the damaged-line cases need when they look for a
  // result of "fail".
  FlightBuilder flight({1.0, 0}, 90, 90);
  flight.straight(20).showMap(true).straight(130);
  const Grade grade = gradeAttempt(exercise, standard, flight.track(), abandoned);
  // 2026-12-20 08:15:00 UTC.
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1797754500));
  // With the time fixed, two calls with the same arguments give equal records, and the time field
  // can be compared as text.
  return makeResultRecord(exercise, standard, grade, when);
}

TEST(ResultsFile, ALineHoldsEveryFieldOfTheAttemptAsJson) {
  const ResultRecord record = attempt("VOR-R090-FROM-I45-S1", Standard::Easa, false);
  const std::string line = resultLine(record);
  // The file holds one record per line, so a newline inside the text would split the record in two
  // when read back.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const nlohmann::json object = nlohmann::json::parse(line);
  EXPECT_EQ(object["time"], "2026-12-20T08:15:00Z");
  EXPECT_EQ(object["version"], std::string(kVersion));
  EXPECT_EQ(object["code"], "VOR-R090-FROM-I45-S1");
  EXPECT_EQ(object["standard"], "EASA");
  EXPECT_EQ(object["overall"], "passed");
  EXPECT_EQ(object["map_used"], true);
  // The loop below would pass without checking anything if the array were empty, so an empty one
  // stops the test here.
  ASSERT_FALSE(object["criteria"].empty());
  for (const auto& criterion : object["criteria"]) {
    for (const char* field :
         {"name", "value", "value_text", "limit", "unit", "source", "role", "result"})
      EXPECT_TRUE(criterion.contains(field)) << field << " in " << criterion.dump();
  }
  // Criteria keep a set order, and the fourth is the deviation from the course. Its limit follows
  // the standard of the attempt: 5 degrees under EASA, where the FAA's VOR limit is 7.5.
  const auto& largest = object["criteria"][3];
  EXPECT_EQ(largest["name"], "Largest deviation after established");
  EXPECT_EQ(largest["limit"], "at most 5");
  EXPECT_EQ(largest["unit"], "deg");
  EXPECT_EQ(largest["source"], "EASA IR skill test");
  EXPECT_EQ(largest["role"], "graded");
  EXPECT_EQ(largest["result"], "pass");
  EXPECT_TRUE(largest["value"].is_number());
}

// A stored name is read back as its criterion, so a renamed display name changes nothing; a
// name the table no longer knows still reads, as no criterion.
TEST(ResultsFile, StoredNamesAreReadBackAsTheirCriteria) {
  nlohmann::json object =
      nlohmann::json::parse(resultLine(attempt("VOR-R090-FROM-I45-S1", Standard::Faa, false)));
  // Only the first name is changed, so the rest of the line shows that one unknown name spoils
  // neither the record nor its neighbours.
  object["criteria"][0]["name"] = "A criterion of another version";
  const ParsedResultLine parsed = parseResultLine(object.dump());
  ASSERT_TRUE(parsed.record) << parsed.error;
  const auto& criteria = parsed.record->criteria;
  // Index 3 is read below, so fewer than four criteria must stop the test before that.
  ASSERT_GT(criteria.size(), 3u);
  EXPECT_EQ(criteria[0].id, std::nullopt);
  EXPECT_EQ(criteria[3].name, "Largest deviation after established");
  EXPECT_EQ(criteria[3].id, CriterionId::LargestDeviation);
  // Starts at 1 because the criterion at 0 was given the unknown name above.
  for (std::size_t i = 1; i < criteria.size(); ++i)
    EXPECT_TRUE(criteria[i].id.has_value()) << criteria[i].name;
}

// The instruments' failures, restorations and reports are named in the line, in time order,
// and read back; a line of a flight without any has no such field.
TEST(ResultsFile, TheFailuresOfAFlightAreNamedInItsLine) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  FlightBuilder flight({1.0, 0}, 90, 90);
  flight.straight(150);
  // This is a copy, so the failures added below reach the grading through it and the builder's own
  // track stays without them.
  Track track = flight.track();
  // Each entry is the time in seconds, the instrument, and true for failed or false for restored.
  // The times all lie within the 150 seconds flown.
  track.failureChanges = {{40.5, Instrument::Adf, true},
                          {90, Instrument::Adf, false},
                          {120, Instrument::HeadingIndicator, true}};
  // Reports are kept in a list of their own, so this one at 47.2 has to be merged between the
  // changes at 40.5 and 90 for the text to run in time order.
  track.failureReports = {47.2};
  const Grade grade = gradeAttempt(exercise, Standard::Faa, track, false);
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1797754500));
  const ResultRecord record = makeResultRecord(exercise, Standard::Faa, grade, when);
  // Times are shown in whole seconds: 40.5 becomes 40 and 47.2 becomes 47.
  EXPECT_EQ(record.failures,
            "ADF failed at 40 s, failure reported at 47 s, ADF restored at 90 s, heading "
            "indicator failed at 120 s");
  const std::string line = resultLine(record);
  EXPECT_EQ(nlohmann::json::parse(line)["failures"], record.failures);
  const ParsedResultLine parsed = parseResultLine(line);
  ASSERT_TRUE(parsed.record) << parsed.error;
  EXPECT_EQ(*parsed.record, record);
  nlohmann::json wrong = nlohmann::json::parse(line);
  // A number where text belongs. The field may be left out, but when present it must have the
  // right type.
  wrong["failures"] = 3;
  EXPECT_EQ(parseResultLine(wrong.dump()).error, "has a wrong failures");
  const std::string calm = resultLine(attempt("VOR-R090-FROM-I45-S1", Standard::Faa, false));
  // The search covers the whole line, so it also fails if the field is written with an empty text.
  EXPECT_EQ(calm.find("failures"), std::string::npos);
}

TEST(ResultsFile, AttemptsAppendedAreReadBackAsTheyWereInAFolderMadeForThem) {
  TempFolder folder("results");
  // The norvane folder does not exist yet, so the first append has to make it before it can write.
  const auto file = resultsFilePath(folder / "norvane");
  EXPECT_EQ(file.filename(), "results.jsonl");
  const ResultRecord passed = attempt("VOR-R090-FROM-I45-S1", Standard::Faa, false);
  const ResultRecord abandoned = attempt("HOLD-NDB-R030-RIGHT-H250-S12", Standard::Easa, true);
  std::string error;
  ASSERT_EQ(appendResult(file, passed, error), Kept::Yes) << error;
  ASSERT_EQ(appendResult(file, abandoned, error), Kept::Yes) << error;
  const ReadResults read = readResults(file);
  EXPECT_TRUE(read.warnings.empty());
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0], passed);
  EXPECT_EQ(read.records[1], abandoned);
  // An abandoned attempt is kept like a finished one, with its criteria, and only the overall
  // result tells them apart.
  EXPECT_EQ(read.records[1].overall, "abandoned");
  EXPECT_FALSE(read.records[1].criteria.empty());
}

TEST(ResultsFile, TornAndDamagedLinesAreSkippedWithAWarningAndNothingElseIsLost) {
  TempFolder folder("results");
  const auto file = resultsFilePath(folder.path());
  const ResultRecord first = attempt("VOR-R090-FROM-I45-S1", Standard::Faa, false);
  std::string error;
  ASSERT_EQ(appendResult(file, first, error), Kept::Yes) << error;
  appendRaw(file, "not json at all\n");
  appendRaw(file, "{\"time\": \"2026-12-20T08:00:00Z\", \"code\": 7}\n");
  appendRaw(file, "[1, 2, 3]\n");
  // A cut while the next line was written: its start is there, its end and newline are not.
  const std::string whole = resultLine(first);
  appendRaw(file, whole.substr(0, whole.size() / 2));
  const ReadResults torn = readResults(file);
  ASSERT_EQ(torn.records.size(), 1u);
  EXPECT_EQ(torn.records[0], first);
  ASSERT_EQ(torn.warnings.size(), 4u);
  EXPECT_NE(torn.warnings[0].find("line 2"), std::string::npos) << torn.warnings[0];
  EXPECT_NE(torn.warnings[1].find("line 3"), std::string::npos) << torn.warnings[1];
  EXPECT_NE(torn.warnings[2].find("line 4"), std::string::npos) << torn.warnings[2];
  EXPECT_NE(torn.warnings[3].find("line 5 was cut off"), std::string::npos) << torn.warnings[3];

  // The next attempt after the cut is not swallowed by the torn line.
  const ResultRecord next = attempt("ORIENT-S3", Standard::Easa, true);
  ASSERT_EQ(appendResult(file, next, error), Kept::Yes) << error;
  const ReadResults after = readResults(file);
  ASSERT_EQ(after.records.size(), 2u);
  EXPECT_EQ(after.records[1], next);
  EXPECT_EQ(after.warnings.size(), 4u) << "the torn line is now a damaged whole one";
  EXPECT_EQ(contents(file).back(), '\n');
}

// A line read back: fields a later version adds are passed over, however deep; a field of ours
// missing or of another type makes the line damaged, naming the field.
TEST(ResultsFile, ALineReadsOnlyWithEveryFieldOfItsType) {
  const std::string good = resultLine(attempt("ORIENT-S3", Standard::Faa, false));
  // Swaps the first occurrence only, in a copy of the good line. For a field that each criterion
  // has, such as the unit, just the first criterion changes.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string line = good;
    const std::size_t at = line.find(from);
    if (at == std::string::npos) {
      // Without this failure, a case whose text is no longer in the line would quietly test the
      // unchanged good line.
      ADD_FAILURE() << from << " is not in " << good;
      return line;
    }
    return line.replace(at, from.size(), to);
  };
  // The replacements match the exact text written, with code as the first key and no spaces, so a
  // change to the layout of the line shows up here. Where a field is removed, one comma goes with
  // it to keep the JSON valid. Leaving out map_used is an error, while a line without
  // heading_readout reads the same as one that says false.
  const struct {
    std::string line;
    std::string error;  // empty: it reads as the good line
  } cases[] = {
      {good, ""},
      {replaced("{\"code\"", "{\"later\":{\"deep\":[1,{\"x\":null}]},\"code\""), ""},
      {replaced("\"unit\"", "\"extra\":[true],\"unit\""), ""},
      {replaced("\"code\":\"ORIENT-S3\"", "\"code\":3"), "has a wrong code"},
      {replaced("\"map_used\":true", "\"map_used\":{}"), "has a wrong map_used"},
      {replaced("\"map_used\":true,", ""), "lacks the field map_used"},
      {replaced("\"heading_readout\":false", "\"heading_readout\":0"),
       "has a wrong heading_readout"},
      {replaced(",\"heading_readout\":false", ""), ""},
      {replaced("\"result\":\"fail\"", "\"result\":\"maybe\""), "has a wrong result"},
      {replaced("\"role\":", "\"rôle\":"), "has a criterion without role"},
      {replaced("\"criteria\":[", "\"criteria\":[7,"), "has a criterion that is no object"},
      {"[1]", "is not a JSON object"},
      {good.substr(0, good.size() - 1), "is not a JSON object"},
  };
  for (const auto& c : cases) {
    const ParsedResultLine parsed = parseResultLine(c.line);
    EXPECT_EQ(parsed.error, c.error) << c.line;
    if (c.error.empty()) {
      // Equal records show that the extra fields were dropped and that the missing heading_readout
      // was filled in as false.
      EXPECT_EQ(parsed.record, parseResultLine(good).record) << c.line;
    }
  }
}

// A drill's round is neither an attempt nor damage once whole; torn, it is damaged as any line.
TEST(ResultsFile, ADrillsRoundIsPassedOverWhenWholeAndDamagedWhenTorn) {
  // The two literals join into a single line, as a round stands in the file.
  const std::string round =
      R"({"answers":[{"answer":"direct"}],"attempts":1,"drill":"hold-entry","right":0,)"
      R"("time":"2026-12-20T08:15:00Z","version":"2.0.0"})";
  const ParsedResultLine whole = parseResultLine(round);
  // A whole round gives no record and no error, so the drill flag alone tells a caller why there
  // is nothing to use.
  EXPECT_TRUE(whole.drill);
  EXPECT_EQ(whole.record, std::nullopt);
  EXPECT_EQ(whole.error, "");
  // Without its closing brace the text does not parse, so the drill key inside it cannot be seen
  // and the line counts as damage.
  const ParsedResultLine torn = parseResultLine(round.substr(0, round.size() - 1));
  EXPECT_FALSE(torn.drill);
  EXPECT_EQ(torn.error, "is not a JSON object");
}

// Before the first attempt is kept there is no file, and that must read as an empty history, not
// as a problem to warn about.
TEST(ResultsFile, AMissingFileHasNoResultsAndNoWarning) {
  TempFolder folder("results");
  const ReadResults read = readResults(folder / "results.jsonl");
  EXPECT_TRUE(read.records.empty());
  EXPECT_TRUE(read.warnings.empty());
}

TEST(ResultsFile, AFolderThatCannotBeMadeIsReportedNotFatal) {
  TempFolder folder("results");
  // A plain file takes the name the folder needs, so making the folder fails whatever rights the
  // user running the test has.
  appendRaw(folder / "norvane", "a file where the folder should be");
  std::string error;
  EXPECT_EQ(appendResult(resultsFilePath(folder / "norvane"),
                         attempt("ORIENT-S3", Standard::Faa, false), error),
            Kept::No);
  // The message has to name the path, so that the user can tell which place could not be written.
  EXPECT_NE(error.find("norvane"), std::string::npos) << error;
}

}  // namespace
}  // namespace norvane::grading
