/*
 * Exercises the durable writing, appending, exclusive creation and incremental reading of files on
 * a real disk, and the choice of the user's data folder. The tests that touch the disk each work
 * in a temporary folder of their own and set the scene with plain streams, so that the functions
 * under test are not used to check themselves. They look at the result, the error text and the
 * names left in the folder, since a leftover temporary file is a failure too. Process ids in file
 * names stand for writers that are still running or have died.
 */
#include "platform/durable_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::TempFolder;

// A file that is missing reads as an empty string, so an empty result alone does not prove that
// the file exists.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates what was there and makes no folders. The stream is a temporary, so the file is closed
// and complete when the statement ends.
void put(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A process id no running process has: a child that has ended and been waited for.
pid_t endedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the flushing of buffers copied from the parent, which would
  // print test output twice.
  if (child == 0) ::_exit(0);
  // Until it is waited for, an ended child still holds its id and would count as an existing
  // process.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(DurableFiles, AReplaceLeavesTheNewFileAndRemovesWhatCutsLeftButNotWhatALiveOneWrites) {
  TempFolder folder("durable");
  const auto file = folder / "marks";
  put(file, "old");
  const std::string dead = std::to_string(endedProcess());
  // The parent is running and is not this process, so it can play another writer at work.
  const std::string live = std::to_string(::getppid());
  put(folder / "marks.new", "torn by a cut of an earlier version");
  put(folder / ("marks.new-" + dead + "-0"), "torn by a cut");
  put(folder / ("marks.new-" + live + "-0"), "being written by another process");
  put(folder / ("other.new-" + dead + "-0"), "another file's");
  std::string error;
  ASSERT_EQ(replaceFileDurably(file, "new contents", error), Kept::Yes) << error;
  EXPECT_EQ(contents(file), "new contents");
  // A replace clears only the leftovers of its own file, with or without a process id in the name;
  // the dead writer's temporary for the other file stays.
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"marks", "marks.new-" + live + "-0",
                                                              "other.new-" + dead + "-0"}));
  // The sweep goes by folder, not by file: it takes the other file's leftover as well, but still
  // spares the live writer's.
  removeAbandonedTemporaries(folder.path());
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"marks", "marks.new-" + live + "-0"}));
}

TEST(DurableFiles, AReplaceMakesItsFoldersAndAFailedOneKeepsTheOldFileAndSaysWhy) {
  TempFolder folder("durable");
  std::string error;
  ASSERT_EQ(replaceFileDurably(folder / "a" / "b" / "log", "x", error), Kept::Yes) << error;
  EXPECT_EQ(contents(folder / "a" / "b" / "log"), "x");

  put(folder / "plain", "a file where a folder should be");
  // A plain file stands where the parent folder is needed, so the folder cannot be made and the
  // error names the path.
  EXPECT_EQ(replaceFileDurably(folder / "plain" / "marks", "new", error), Kept::No);
  EXPECT_NE(error.find("plain"), std::string::npos) << error;

  std::filesystem::create_directory(folder / "taken");
  // A file cannot be renamed over a folder, so this replace fails at its last step, where a
  // temporary file could be left behind.
  EXPECT_EQ(replaceFileDurably(folder / "taken", "new", error), Kept::No);
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a", "plain", "taken"}))
      << "no temporary file is left";
}

TEST(DurableFiles, ANameCreatedExclusivelyIsTakenOnce) {
  TempFolder folder("durable");
  std::string error;
  EXPECT_TRUE(createExclusively(folder / "flights" / "a.log", error)) << error;
  // A caller tells a taken name from a real failure by the error, which is empty only for the
  // taken name.
  EXPECT_FALSE(createExclusively(folder / "flights" / "a.log", error));
  EXPECT_EQ(error, "") << "taken is no fault";
}

TEST(DurableFiles, AppendedLinesStayWholeAfterATornOne) {
  TempFolder folder("durable");
  const auto log = folder / "data" / "log.jsonl";
  std::string error;
  ASSERT_EQ(appendLineDurably(log, "{\"a\":1}", error), Kept::Yes) << error;
  std::ofstream(log, std::ios::binary | std::ios::app) << "{\"c\":";  // a cut mid-append
  ASSERT_EQ(appendLineDurably(log, "{\"b\":2}", error), Kept::Yes) << error;
  // The append first ends the torn line, so the new one is not glued to it. The torn text stays as
  // a line of its own, which readers of the log must expect.
  EXPECT_EQ(contents(log), "{\"a\":1}\n{\"c\":\n{\"b\":2}\n");
  std::filesystem::create_directory(folder / "folder");
  EXPECT_EQ(appendLineDurably(folder / "folder", "x", error), Kept::No);
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// Lines and restarts add up over several reads, while the error is that of the last read.
struct Followed {
  std::vector<std::string> lines;
  int restarts = 0;
  std::string error;
};

void follow(GrowingFileReader& reader, Followed& into) {
  const auto status = reader.readNew([&](std::string_view line) { into.lines.emplace_back(line); },
                                     [&] { ++into.restarts; });
  into.error = status.error;
}

TEST(GrowingFile, EachReadGivesOnlyTheLinesAddedAndATornOneWhenComplete) {
  TempFolder folder("durable");
  const auto file = folder / "results.jsonl";
  GrowingFileReader reader(file);
  Followed seen;
  follow(reader, seen);
  EXPECT_TRUE(seen.lines.empty() && seen.error.empty()) << "a missing file is no error";

  put(file, "one\ntwo\nthr");
  follow(reader, seen);
  // The unfinished "thr" is held back and comes out once, as "three", when its newline has
  // arrived.
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(reader.endsInsideLine());
  std::ofstream(file, std::ios::binary | std::ios::app) << "ee\nfour\n";
  follow(reader, seen);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_FALSE(reader.endsInsideLine());
  EXPECT_EQ(seen.restarts, 0);

  // Replaced by another file, or cut shorter: read again from the start.
  put(folder / "other", "five\n");
  // The rename puts a different file under the same path; it is also shorter, 5 bytes after 19.
  std::filesystem::rename(folder / "other", file);
  // The restart callback here only counts, so the lines read from the old file are cleared by
  // hand.
  seen.lines.clear();
  follow(reader, seen);
  EXPECT_EQ(seen.restarts, 1);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"five"}));
}

TEST(GrowingFile, AFolderInTheFilesPlaceIsAReadErrorWithItsReason) {
  TempFolder folder("durable");
  std::filesystem::create_directory(folder / "results.jsonl");
  GrowingFileReader reader(folder / "results.jsonl");
  Followed seen;
  follow(reader, seen);
  // The error is the system's bare reason without the path, so a caller that shows it has to name
  // the file itself.
  EXPECT_EQ(seen.error, "Is a directory");
  std::string bytes;
  std::string error;
  EXPECT_FALSE(readWholeFile(folder / "results.jsonl", bytes, error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_FALSE(readWholeFile(folder / "none", bytes, error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(DurableFiles, TheUserDataFolderFollowsXdgThenHome) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  };
  // A relative XDG_DATA_HOME is passed over in favour of HOME, and with neither set the result is
  // an empty path.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/pilot"}}, "/data/norvane"},
      {{{"HOME", "/home/pilot"}}, "/home/pilot/.local/share/norvane"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/pilot"}},
       "/home/pilot/.local/share/norvane"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Stands in for getenv, with nullptr for an unset name, so the outcome does not depend on the
    // environment of whoever runs the test. The returned pointer stays valid as long as the case
    // does.
    const auto folder = userDataFolder([&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(folder, c.expected);
  }
}

}  // namespace
}  // namespace norvane
