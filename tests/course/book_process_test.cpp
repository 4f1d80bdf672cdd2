// nrvtrain started with a book of the user's own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "grading/results_file.h"
#include "tests/support/palette_png.h"
#include "tests/support/process_run.h"
#include "tests/support/temp_folder.h"
#include "training/flight_log.h"

namespace norvane {
namespace {

using test_support::ProcessResult;

// Runs the trainer in a folder that holds the text as mine.book. The command starts in that
// folder, so the relative name finds the file and messages carry it bare, as in "mine.book:3:".
// XDG_DATA_HOME points there too, so a test's results stay apart from the user's own. The folder
// is local to this call, so a test that reads what a run left behind makes its own.
ProcessResult runTrainerWithBook(const std::string& bookText, const std::string& keys) {
  test_support::TempFolder folder("trainer-book");
  // The stream is a temporary, flushed and closed at the end of this statement, before the trainer
  // opens the book.
  std::ofstream(folder.path() / "mine.book") << bookText;
  return test_support::runInFolder(folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                                                      "' NORVANE_VIDEO=headless NORVANE_KEYS='" +
                                                      keys +
                                                      "' '" NORVANE_NRVTRAIN "' --book mine.book");
}

TEST(BookProcess, ABookThatDoesNotReadIsItsLineOnStderrAndExitCode2) {
  // The tip can be missed only once the text has ended, yet the line reported is 3, where the
  // exercise stands.
  const ProcessResult r = runTrainerWithBook("book: Mine\nlesson: One\nexercise: ORIENT-S1\n", "");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "mine.book:3: exercise ORIENT-S1 has no tip\n");
}

TEST(BookProcess, AMissingBookIsRefusedWithExitCode2) {
  test_support::TempFolder folder("trainer-book");
  const ProcessResult r = test_support::runInFolder(
      folder.path(), "env NORVANE_VIDEO=headless '" NORVANE_NRVTRAIN "' --book none.book");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "none.book: cannot be read: No such file or directory\n");
  // Here --book stands last with no value after it. With no file to name, the message begins with
  // the program's name instead.
  const ProcessResult bare = test_support::runInFolder(
      folder.path(), "env NORVANE_VIDEO=headless '" NORVANE_NRVTRAIN "' --book");
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.err, "nrvtrain: --book needs a file\n");
}

TEST(BookProcess, AGoodBookStartsTheTrainer) {
  const ProcessResult r = runTrainerWithBook(
      "book: Mine\nlesson: One\nexercise: ORIENT-S1\ntip: Centre it.\nadvance: 1 pass\n",
      "300:ESC");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// A book of thirty lessons, its last page's lesson chosen by PGDN and its letter: the attempt
// flown from there is that lesson's exercise.
TEST(BookProcess, ALongBooksLastPageIsReachedByItsKeysAndFlown) {
  std::string book = "book: Long\n";
  // Lesson i holds the ORIENT exercise of the same number, so the code in the results tells which
  // lesson was chosen.
  for (int i = 1; i <= 30; ++i)
    book += "lesson: L" + std::to_string(i) + "\nexercise: ORIENT-S" + std::to_string(i) +
            "\ntip: T.\nadvance: 1 pass\n";
  test_support::TempFolder folder("trainer-book");
  std::ofstream(folder.path() / "mine.book") << book;
  // D is the fourth letter, and lesson 30 on the fourth row of the third page leaves 26 lessons
  // for the two pages before it. Another number of rows to a page would need other keys here.
  const ProcessResult r = test_support::runInFolder(
      folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                         "' NORVANE_VIDEO=headless NORVANE_KEYS='500:B 800:PGDN 1100:PGDN "
                         "1400:D 1700:1 2000:ENTER 2500:ENTER 4000:ESC 5000:ESC 5500:ESC "
                         "6000:ESC 6500:ESC' '" NORVANE_NRVTRAIN "' --book mine.book");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto records =
      grading::readResults(grading::resultsFilePath(folder.path() / "norvane")).records;
  ASSERT_EQ(records.size(), 1u) << r.out;
  EXPECT_EQ(records[0].code, "ORIENT-S30") << "the fourth row of the third page";
}

// The book's first exercise from the menu, its debrief saved as a picture, replayed and taken
// over: two attempts kept, the second marked as a take-over, each with its flight log.
TEST(BookProcess, TheBooksNextExerciseIsFlownSavedReplayedAndTakenOver) {
  test_support::TempFolder folder("trainer-book");
  // No --book is given, so the exercise comes from the built-in book. S saves, V replays and C
  // takes over, and a key acts on the screen that the keys before it opened, so their order
  // matters.
  const ProcessResult r = test_support::runInFolder(
      folder.path(),
      "env XDG_DATA_HOME='" + folder.path().string() +
          "' NORVANE_VIDEO=headless NORVANE_KEYS='500:B 1000:ENTER 1500:ENTER 2000:ENTER "
          "8000:ESC 9000:S 10000:V 12000:C 16000:ESC 17000:ESC 18000:ESC 19000:ESC' "
          "'" NORVANE_NRVTRAIN "'");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::filesystem::path data = folder.path() / "norvane";
  const grading::ReadResults results = grading::readResults(grading::resultsFilePath(data));
  ASSERT_EQ(results.records.size(), 2u) << r.out;
  EXPECT_EQ(results.records[0].code, "ORIENT-S11") << "the book's first exercise";
  // An empty attempt marks an ordinary flight; the take-over below carries its own mark.
  EXPECT_EQ(results.records[0].attempt, "");
  EXPECT_EQ(results.records[1].code, "ORIENT-S11");
  EXPECT_EQ(results.records[1].attempt, grading::kTakeOverAttempt);
  for (const grading::ResultRecord& record : results.records) {
    const training::ParsedFlightLog log = training::loadFlightLog(data, record.flightLog);
    ASSERT_TRUE(log.log) << record.flightLog << ": " << log.error;
    EXPECT_EQ(log.log->code, "ORIENT-S11");
  }
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    std::ifstream in(entry.path(), std::ios::binary);
    // A PNG file begins with the byte 0x89 and then the letters PNG, so the comparison starts at
    // the second byte. The zeros make a file shorter than four bytes fail the comparison.
    char signature[4] = {};
    in.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  }
  EXPECT_EQ(pictures, 1);

  // Later, from the book: the exercise's last attempt replayed from its log and taken over.
  const ProcessResult later = test_support::runInFolder(
      folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                         "' NORVANE_VIDEO=headless NORVANE_KEYS='500:B 1000:V 1100:1 3000:C "
                         "6000:ESC 7000:ESC 8000:ESC 9000:ESC' '" NORVANE_NRVTRAIN "'");
  EXPECT_EQ(later.exitCode, 0) << later.err;
  const auto again = grading::readResults(grading::resultsFilePath(data)).records;
  // This run shares the folder with the first, so its take-over joins the two attempts already
  // kept. The replay itself leaves no record: two and one make three.
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2].code, "ORIENT-S11");
  EXPECT_EQ(again[2].attempt, grading::kTakeOverAttempt);
}

// S on the debrief's details page saves the details and stays on them.
TEST(BookProcess, SOnTheDetailsPageSavesItAndStaysThere) {
  test_support::TempFolder folder("trainer-details");
  // This lies beside the norvane folder, not in it, so the search for the saved picture below
  // cannot find the screenshot instead.
  const std::filesystem::path shown = folder.path() / "shown.png";
  // The screenshot at 7000 falls after S at 5000 and before ESC at 8000, so it shows the screen
  // that S left.
  const ProcessResult r = test_support::runInFolder(
      folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                         "' NORVANE_VIDEO=headless NORVANE_KEYS='500:ENTER 3000:ESC 4000:D "
                         "5000:S 8000:ESC 9000:ESC 10000:ESC' NORVANE_SCREENSHOTS='7000:" +
                         shown.string() + "' '" NORVANE_NRVTRAIN "' ORIENT-S11");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::optional<test_support::PalettePng> saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "norvane"))
    if (entry.path().extension() == ".png") saved = test_support::readPalettePng(entry.path());
  const auto onScreen = test_support::readPalettePng(shown.string());
  ASSERT_TRUE(saved && onScreen);
  EXPECT_TRUE(saved->pixels == onScreen->pixels) << "the screen after S is the details saved";
}

}  // namespace
}  // namespace norvane
