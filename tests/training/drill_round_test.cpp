// Headless rounds of each quick drill, answered by keys as a student types them: right answers,
// a wrong one, one too late; and the trainer started as a user starts it, through the menu to
// the round's line in the results file.
#include "training/drill_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "grading/book.h"
#include "grading/default_book.h"
#include "grading/results_file.h"
#include "platform/keys.h"
#include "sim/edition.h"
#include "tests/support/process_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "training/book_screen.h"

namespace norvane::training {
namespace {

using grading::DrillKind;

constexpr std::uint32_t kRoundSeed = 4242;
constexpr int kWrongQuestion = 2;
constexpr int kLateQuestion = 4;
// Each question is answered this long after it is shown; the late one never is.
constexpr std::int64_t kAnswerMs = 1500;
constexpr std::int64_t kLateMs = static_cast<std::int64_t>(grading::kDrillAnswerSeconds * 1000);

std::string digits(int degrees) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", degrees);
  return text;
}

// The keys of question `number`'s answer, right or (when `wrong`) not.
std::string answerKeys(DrillKind kind, std::uint32_t seed, bool wrong) {
  switch (kind) {
    case DrillKind::HoldEntry: {
      const grading::EntryCall call = grading::entryCall(grading::entryQuestion(seed));
      for (const grading::HoldEntry entry :
           {grading::HoldEntry::Direct, grading::HoldEntry::Teardrop, grading::HoldEntry::Parallel})
        if (call.accepts(entry) != wrong) return std::string(1, "DTP"[static_cast<int>(entry)]);
      return "";
    }
    case DrillKind::VorOrientation: {
      const grading::OrientationCall call =
          grading::orientationCall(grading::orientationQuestion(seed));
      const int radial = wrong ? grading::displayDegrees(call.radial + 180.0) : call.radial;
      return digits(radial) + (call.aheadRight ? "A" : "B") + (call.rightRight ? "R" : "L") + "\r";
    }
    case DrillKind::AdfBearing: {
      const int bearing = grading::magneticBearing(grading::bearingQuestion(seed));
      return digits(wrong ? grading::displayDegrees(bearing + 90.0) : bearing) + "\r";
    }
  }
  return "";
}

class DrillRound : public ::testing::TestWithParam<DrillKind> {};

TEST_P(DrillRound, CountsRightWrongAndLateAnswersWithTheTimeOfEach) {
  const DrillKind kind = GetParam();
  Settings settings;
  std::int64_t shown = 0;  // the first question at once, each next one at the SPACE before it
  for (int i = 0; i < grading::kDrillQuestions; ++i) {
    const std::uint32_t seed = grading::drillQuestionSeed(kRoundSeed, i);
    std::int64_t next = shown + kLateMs + 300;
    if (i != kLateQuestion) {
      for (const char c : answerKeys(kind, seed, i == kWrongQuestion))
        settings.keys.push_back({shown + kAnswerMs, {static_cast<std::uint8_t>(c)}});
      next = shown + kAnswerMs + 300;
    }
    settings.keys.push_back({next, {key::kSpace}});
    shown = next;
  }
  test_support::HeadlessRun headless(Adapter::Vga, trainerEdition(), settings);
  const std::vector<grading::DrillAnswer> answers = runDrillRound(headless.run, kind, kRoundSeed);

  ASSERT_EQ(answers.size(), static_cast<std::size_t>(grading::kDrillQuestions));
  for (int i = 0; i < grading::kDrillQuestions; ++i) {
    const grading::DrillAnswer& answer = answers[static_cast<std::size_t>(i)];
    const bool right = i != kWrongQuestion && i != kLateQuestion;
    EXPECT_EQ(answer.right, right) << "question " << i << ": " << answer.question << " answered "
                                   << answer.given << ", expected " << answer.expected;
    if (i == kLateQuestion) {
      EXPECT_EQ(answer.given, "time up");
      EXPECT_NEAR(answer.seconds, grading::kDrillAnswerSeconds, 0.05);
    } else {
      // The answer is complete at its last key.
      EXPECT_NEAR(answer.seconds, kAnswerMs / 1000.0, 0.1) << "question " << i;
    }
  }
  EXPECT_NE(answers[0].question, answers[1].question) << "a new question each time";
}

TEST_P(DrillRound, EndsOnEscWithTheAnswersGiven) {
  const DrillKind kind = GetParam();
  Settings settings;
  std::int64_t ms = 500;
  for (const char c : answerKeys(kind, grading::drillQuestionSeed(kRoundSeed, 0), false))
    settings.keys.push_back({ms, {static_cast<std::uint8_t>(c)}});
  settings.keys.push_back({ms + 300, {key::kSpace}});
  settings.keys.push_back({ms + 900, {key::kEsc}});  // during the second question
  test_support::HeadlessRun headless(Adapter::Vga, trainerEdition(), settings);
  const auto answers = runDrillRound(headless.run, kind, kRoundSeed);
  ASSERT_EQ(answers.size(), 1u) << "the question left unanswered is not counted";
  EXPECT_TRUE(answers[0].right);
}

INSTANTIATE_TEST_SUITE_P(EveryDrill, DrillRound,
                         ::testing::Values(DrillKind::HoldEntry, DrillKind::VorOrientation,
                                           DrillKind::AdfBearing),
                         [](const auto& info) {
                           std::string name(grading::drillName(info.param));
                           std::erase(name, '-');
                           return name;
                         });

// From the menu's D or the book's drills lesson (on the shipped book's last page, after its
// lessons), the drill's number, an answer, then ESC until the program ends.
TEST(DrillFromTheMenu, EachDrillsRoundEndsAsItsLineInTheResults) {
  struct Start {
    const char* keys;  // the drill's number at 600 ms, an answer, right or wrong
    const char* drill;
  };
  constexpr std::size_t kRowsOnPage = kBookRowsOnPage;
  const std::size_t lessons =
      grading::parseBook(grading::defaultBookText(), "book").book->lessons.size();
  std::string book = "200:B";
  for (std::size_t page = 0; page < lessons / kRowsOnPage; ++page)
    book += " " + std::to_string(300 + page) + ":PGDN";
  book += std::string(" 400:") + static_cast<char>('A' + lessons % kRowsOnPage) +
          " 600:3 1300:9 1400:0 1500:ENTER";
  for (const Start start :
       {Start{"300:D 600:1 1500:T", "hold-entry"},
        Start{"300:D 600:2 1000:1 1100:8 1200:0 1300:A 1400:R 1500:ENTER", "vor-orientation"},
        Start{"300:D 600:3 1300:9 1400:0 1500:ENTER", "adf-bearing"},
        Start{book.c_str(), "adf-bearing"}}) {
    test_support::TempFolder folder("drill-menu");
    const std::string keys = std::string(start.keys) + " 2500:ESC 3000:ESC 3500:ESC";
    const test_support::ProcessResult r =
        test_support::runInFolder(folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                                                     "' NORVANE_VIDEO=headless NORVANE_KEYS='" +
                                                     keys + "' '" NORVANE_NRVTRAIN "'");
    EXPECT_EQ(r.exitCode, 0) << start.keys << "\n" << r.err;
    const auto file = grading::resultsFilePath(folder.path() / "norvane");
    const std::string results = test_support::slurp(file);
    ASSERT_FALSE(results.empty()) << start.keys;
    const nlohmann::json line = nlohmann::json::parse(results.substr(0, results.find('\n')));
    EXPECT_EQ(line["drill"], start.drill);
    EXPECT_EQ(line["attempts"], 1);
    EXPECT_NEAR(line["answers"][0]["seconds"].get<double>(), 0.9, 0.15) << start.keys;
    EXPECT_TRUE(grading::readResults(file).warnings.empty()) << "the attempts' reader passes it";
  }
}

}  // namespace
}  // namespace norvane::training
