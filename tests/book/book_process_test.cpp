// nrvtrain started with a book of the user's own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/process_run.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::ProcessResult;

// The book's folder also serves as XDG_DATA_HOME, which keeps the run away from the user's own
// data folder. The keys are placed between single quotes in the command, so they must not contain
// one.
ProcessResult runTrainerWithBook(const std::string& bookText, const std::string& keys) {
  test_support::TempFolder folder("trainer-book");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // book before the trainer opens it.
  std::ofstream(folder.path() / "mine.book") << bookText;
  return test_support::runInFolder(folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                                                      "' NORVANE_VIDEO=headless NORVANE_KEYS='" +
                                                      keys +
                                                      "' '" NORVANE_NRVTRAIN "' --book mine.book");
}

TEST(BookProcess, ABookThatDoesNotReadIsItsLineOnStderrAndExitCode2) {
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
  EXPECT_EQ(r.err, "none.book: cannot be read\n");
  // With no name after --book there is no file to blame, so the message starts with the program's
  // name instead.
  const ProcessResult bare = test_support::runInFolder(
      folder.path(), "env NORVANE_VIDEO=headless '" NORVANE_NRVTRAIN "' --book");
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.err, "nrvtrain: --book needs a file\n");
}

TEST(BookProcess, AGoodBookStartsTheTrainer) {
  // Unlike the refused book, this one gives its exercise a tip and an advance line. The keys
  // include ESC so that the run can end by itself.
  const ProcessResult r = runTrainerWithBook(
      "book: Mine\nlesson: One\nexercise: ORIENT-S1\ntip: Centre it.\nadvance: 1 pass\n",
      "300:ESC");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace norvane
