/*
 * Builds drill rounds with a fixed time and follows them along the way they are kept and counted.
 * A round becomes one JSON line, the line goes into a results file that also holds attempts, and
 * the records read back are summed into progress per drill kind and then into a lesson state. The
 * later tests skip the file and hand records straight to the counting functions, so there the
 * order of the records in the vector is the order in time.
 */
#include "grading/drill_results.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "grading/progress.h"
#include "grading/results_file.h"
#include "tests/support/temp_folder.h"

namespace norvane::grading {
namespace {

using test_support::TempFolder;

// 2026-12-20 08:15:00 UTC.
const auto kWhen = std::chrono::system_clock::time_point(std::chrono::seconds(1797754500));

// The question and expected answer are the same whatever the kind, because the tests look only at
// the right flag and the seconds. The answer text is picked to agree with the flag, and the fixed
// time lets two records be compared whole.
DrillRecord round(DrillKind kind, std::vector<std::pair<bool, double>> answers) {
  std::vector<DrillAnswer> list;
  for (const auto& [right, seconds] : answers)
    list.push_back(
        {"HOLD-VOR-R090-RIGHT-H250-S1", right ? "teardrop" : "direct", "teardrop", right, seconds});
  return makeDrillRecord(kind, list, kWhen);
}

TEST(DrillResults, ARoundIsALineOfItsOwnKindThatReadsBack) {
  // One right and one wrong answer keep the two totals apart: 2 attempts, 1 right. 2.5 has an
  // exact binary form, so the seconds can be compared with plain equality after the trip through
  // text.
  const DrillRecord record = round(DrillKind::AdfBearing, {{true, 2.5}, {false, 20}});
  const std::string line = drillLine(record);
  const nlohmann::json object = nlohmann::json::parse(line);
  EXPECT_EQ(object["drill"], "adf-bearing");
  EXPECT_EQ(object["time"], "2026-12-20T08:15:00Z");
  EXPECT_EQ(object["attempts"], 2);
  EXPECT_EQ(object["right"], 1);
  EXPECT_EQ(object["answers"][0]["seconds"], 2.5);
  EXPECT_EQ(drillRecordOf(line), record);
  // The inputs run from no JSON at all, through an array and an object without a drill name, to an
  // unknown drill, an answer lacking its fields and negative seconds. The reader has to return
  // nullopt for them and not throw.
  for (const char* damaged :
       {"", "[]", "{\"code\":\"ORIENT-S1\"}", "{\"drill\":\"juggling\",\"time\":\"\"}",
        "{\"drill\":\"adf-bearing\",\"time\":\"t\",\"version\":\"v\",\"answers\":[{}]}",
        "{\"drill\":\"adf-bearing\",\"time\":\"t\",\"version\":\"v\",\"answers\":[{\"question\":"
        "\"q\",\"answer\":\"a\",\"expected\":\"e\",\"right\":true,\"seconds\":-3}]}"})
    EXPECT_EQ(drillRecordOf(damaged), std::nullopt) << damaged;
}

TEST(DrillResults, SitBesideTheAttemptsWhoseReaderPassesThemOverWithoutAWarning) {
  TempFolder folder("drill-results");
  const auto file = resultsFilePath(folder.path());
  std::string error;
  ASSERT_EQ(appendDrillRecord(file, round(DrillKind::HoldEntry, {{true, 3}}), error), Kept::Yes)
      << error;
  // The torn text has no newline, so the next append must begin a line of its own or its round
  // would be lost in the torn one. The temporary stream closes at the end of this statement, which
  // puts the text in the file before that append.
  std::ofstream(file, std::ios::app) << "{\"drill\":\"hold-entry\",\"time\":";  // torn
  ASSERT_EQ(appendDrillRecord(file, round(DrillKind::VorOrientation, {{false, 4}}), error),
            Kept::Yes);
  const ReadResults attempts = readResults(file);
  EXPECT_TRUE(attempts.records.empty());
  EXPECT_EQ(attempts.warnings.size(), 1u) << "only the torn line";
  ResultsHistory history(file);
  history.refresh();
  EXPECT_TRUE(history.attempts().empty());
  EXPECT_NE(history.warning().find(": 1 damaged line skipped"), std::string::npos)
      << "only the torn line: " << history.warning();
  // A kind without rounds still has its entry, here AdfBearing with 0.
  ASSERT_EQ(history.drills().size(), kDrillKinds.size());
  for (const DrillProgress& drill : history.drills())
    EXPECT_EQ(drill.rounds, drill.kind == DrillKind::AdfBearing ? 0 : 1) << drillName(drill.kind);
  // A round kept later (by this trainer or another) is read on its own at the next refresh.
  ASSERT_EQ(appendDrillRecord(file, round(DrillKind::AdfBearing, {{true, 2}}), error), Kept::Yes);
  history.refresh();
  const DrillProgress& bearing = history.drills().back();  // in the order of kDrillKinds
  EXPECT_EQ(bearing.kind, DrillKind::AdfBearing);
  EXPECT_EQ(bearing.rounds, 1);
  EXPECT_EQ(bearing.right, 1);
}

TEST(DrillResults, ProgressCountsAnswersTheStreakNowAndTheQuickestRightAnswer) {
  const std::vector<DrillRecord> records{
      round(DrillKind::HoldEntry, {{true, 4}, {true, 1.5}, {false, 0.5}, {true, 3}}),
      round(DrillKind::AdfBearing, {{false, 1}}),
      round(DrillKind::HoldEntry, {{true, 2}, {true, 6}}),
  };
  // Laid end to end the answers are right, right, wrong, right, then right, right: 5 of 6 right
  // and a last run of 1 + 2 = 3, which beats the first run of 2. The 0.5 seconds belong to the
  // wrong answer, so 1.5 is the best.
  const DrillProgress entry = drillProgress(DrillKind::HoldEntry, records);
  EXPECT_EQ(entry.rounds, 2);
  EXPECT_EQ(entry.answers, 6);
  EXPECT_EQ(entry.right, 5);
  EXPECT_EQ(entry.streak, 3) << "across rounds, the other drill between them apart";
  EXPECT_EQ(entry.bestStreak, 3);
  EXPECT_EQ(entry.bestSeconds, 1.5) << "a quick wrong answer is no best time";
  const DrillProgress bearing = drillProgress(DrillKind::AdfBearing, records);
  EXPECT_EQ(bearing.streak, 0);
  EXPECT_EQ(bearing.bestSeconds, std::nullopt);
  EXPECT_EQ(drillProgress(DrillKind::VorOrientation, records).answers, 0);
}

TEST(DrillResults, TheDrillsAreALessonPassedByAWholeRoundRightInARowOfEach) {
  std::vector<DrillRecord> records;
  EXPECT_EQ(drillLessonState(drillsProgress(records)), LessonState::NotYet);
  const std::vector<std::pair<bool, double>> allRight(kDrillPassingStreak, {true, 2});
  std::vector<std::pair<bool, double>> oneWrong = allRight;
  // The answers after the wrong one are too few to pass alone. With a streak of 10, say, index 4
  // is wrong and 5 right ones follow; the half round of 5 added later completes the 10.
  oneWrong[kDrillPassingStreak / 2 - 1] = {false, 2};  // the last half right
  records.push_back(round(DrillKind::HoldEntry, allRight));
  records.push_back(round(DrillKind::VorOrientation, oneWrong));
  EXPECT_EQ(drillLessonState(drillsProgress(records)), LessonState::NotYet) << "one never tried";
  records.push_back(round(DrillKind::AdfBearing, allRight));
  // All three kinds have now been tried, which gives Done, but the orientation streak is still
  // short of Passed.
  EXPECT_EQ(drillLessonState(drillsProgress(records)), LessonState::Done);
  // A round ended early after the first half, all right.
  records.push_back(round(DrillKind::VorOrientation,
                          {allRight.begin(), allRight.begin() + kDrillPassingStreak / 2}));
  EXPECT_EQ(drillLessonState(drillsProgress(records)), LessonState::Passed)
      << "the streak runs on from one round into the next";
  EXPECT_EQ(drillsProgress(records).size(), kDrillKinds.size());
}

}  // namespace
}  // namespace norvane::grading
