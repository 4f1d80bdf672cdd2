#include "platform/durable_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::TempFolder;

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(DurableFiles, ReplacingAFileLeavesTheNewOneAndNoStaleCopy) {
  TempFolder folder("durable");
  const auto file = folder / "results.json";
  put(file, "old");
  put(folder / "results.json.new", "torn by an earlier cut");
  std::string error;
  ASSERT_TRUE(replaceFileDurably(file, "new contents", error)) << error;
  EXPECT_EQ(contents(file), "new contents");
  EXPECT_FALSE(std::filesystem::exists(folder / "results.json.new"));
}

TEST(DurableFiles, AFailedReplaceKeepsTheOldFileAndSaysWhy) {
  TempFolder folder("durable");
  const auto file = folder / "missing-folder" / "marks";
  std::string error;
  EXPECT_FALSE(replaceFileDurably(file, "new", error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
}

TEST(DurableFiles, AppendedLinesReadBackWholeAndATornLastLineIsSkipped) {
  TempFolder folder("durable");
  const auto log = folder / "log.jsonl";
  std::string error;
  ASSERT_TRUE(appendLineDurably(log, "{\"a\":1}", error)) << error;
  ASSERT_TRUE(appendLineDurably(log, "{\"b\":2}", error)) << error;
  WholeLines read = readWholeLines(log);
  EXPECT_TRUE(read.opened);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
  EXPECT_FALSE(read.tornLastLine);

  // A power cut in the middle of the next append.
  std::ofstream(log, std::ios::binary | std::ios::app) << "{\"c\":";
  read = readWholeLines(log);
  EXPECT_EQ(read.lines.size(), 2u);
  EXPECT_TRUE(read.tornLastLine);
}

TEST(DurableFiles, AMissingLogReadsAsNotOpened) {
  TempFolder folder("durable");
  EXPECT_FALSE(readWholeLines(folder / "none").opened);
}

TEST(DurableFiles, TheUserDataFolderFollowsXdgThenHome) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/pilot"}}, "/data/norvane"},
      {{{"HOME", "/home/pilot"}}, "/home/pilot/.local/share/norvane"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/pilot"}},
       "/home/pilot/.local/share/norvane"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    const auto folder = userDataFolder([&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(folder, c.expected);
  }
}

}  // namespace
}  // namespace norvane
