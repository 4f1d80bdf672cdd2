// The instructor's station through a whole headless session: every key of it in one flight of
// the book, then the debrief flags the attempt, the results line names each change, the flight
// log keeps them, and the book's progress leaves the attempt out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "grading/progress.h"
#include "grading/results_file.h"
#include "headless_session.h"
#include "tests/support/screen_text.h"
#include "training/flight_log.h"
#include "training/instructor_station.h"
#include "training/trainer_keys.h"

namespace norvane::training {
namespace {

ScriptedKey functionKey(std::int64_t ms, std::uint8_t scan) {
  return {ms, {key::kExtended, scan}};
}

void typeAt(std::vector<ScriptedKey>& keys, std::int64_t ms, std::string_view text) {
  for (const char c : text)
    keys.push_back(keyAt(ms, static_cast<std::uint8_t>(c)));
}

TEST(InstructorSession, EveryKeyChangesTheFlightAndTheAttemptIsFlaggedAndNotCounted) {
  // The book's first exercise through its tip and clearance; the instructor's keys while it
  // flies; ESC ends it, then the debrief, the book and the menu are left.
  std::vector<ScriptedKey> keys{keyAt(500, 'B'), keyAt(1000, key::kEnter), keyAt(1500, key::kEnter),
                                keyAt(2000, key::kEnter)};
  keys.push_back(functionKey(4000, kWindAtOnceScan));
  typeAt(keys, 4000, "270/25\r");
  keys.push_back(functionKey(5000, kGradualWindScan));
  typeAt(keys, 5000, "18010\r");
  keys.push_back(functionKey(6000, kRepositionScan));
  keys.push_back(functionKey(6100, key::kScanRight));
  keys.push_back(functionKey(6200, key::kScanUp));
  typeAt(keys, 6300, "090\r");
  keys.push_back(functionKey(7000, kWindShownScan));
  for (const std::int64_t ms : {9000, 11000, 12000, 13000})
    keys.push_back(keyAt(ms, key::kEsc));

  test_support::TempFolder folder("instructor-session");
  std::optional<Framebuffer> debrief;
  const SessionReport report =
      runHeadlessSession(std::make_unique<DebriefKeeper>(debrief), keys, folder.path());
  EXPECT_EQ(report.kept, 1);
  ASSERT_TRUE(debrief.has_value()) << "no debrief was shown";
  EXPECT_TRUE(shows(*debrief, "Changed by the instructor: not counted in the book."));
  EXPECT_TRUE(shows(*debrief, "R repositioned")) << "the legend names the marks";

  const grading::ReadResults results =
      grading::readResults(grading::resultsFilePath(folder.path()));
  ASSERT_EQ(results.records.size(), 1u);
  const grading::ResultRecord& record = results.records.front();
  ASSERT_EQ(record.instructorChanges.size(), 4u);
  EXPECT_TRUE(record.instructorChanges[0].starts_with("wind 270/25 at once at "));
  EXPECT_TRUE(record.instructorChanges[1].starts_with("wind 180/10 over 60 s at "));
  EXPECT_TRUE(record.instructorChanges[2].starts_with("reposition, heading 090 at "));
  EXPECT_TRUE(record.instructorChanges[3].starts_with("wind "));

  const ParsedFlightLog log = loadFlightLog(folder.path(), record.flightLog);
  ASSERT_TRUE(log.log) << log.error;
  ASSERT_EQ(log.log->instructorChanges.size(), 4u);
  EXPECT_EQ(log.log->instructorChanges[2].kind, grading::ChangeKind::Reposition);

  const grading::Book book =
      *grading::parseBook(grading::defaultBookText(), grading::kDefaultBookName).book;
  const grading::Progress progress = grading::bookProgress(book, results.records);
  EXPECT_EQ(progress.lessons.at(0).exercises.at(0).attempts, 0);
  ASSERT_TRUE(progress.offer);
  EXPECT_EQ(progress.offer->code, book.lessons.at(0).exercises.at(0).code);
}

}  // namespace
}  // namespace norvane::training
