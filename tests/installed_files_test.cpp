/*
 * Checks where the program looks for its installed demo script and where it keeps its marks. The
 * search runs from the program's folder and the XDG variables to a list of folders, then to the
 * first one holding the file, and findDemoFiles combines that with the current folder. The
 * environment is a map handed in through lookUpIn, so the real variables play no part. The last
 * tests cover the disk file service, which makes its folder only when a file is first created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/installed_files.h"
#include "programs/demo_files.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::TempFolder;
using Environment = std::map<std::string, std::string>;

// Answers as getenv does: null for a name that is not set, but an empty text for one set to
// nothing. The map is held by reference and the pointers lead into it, so it must outlive the
// lookup.
auto lookUpIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

// Makes the missing parent folders first, since opening a stream does not. The default content is
// a single byte.
void writeFile(const std::filesystem::path& path, const std::string& bytes = "x") {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch folder as the current one for the length of a test, with an installed tree beside.
class InScratchFolder : public ::testing::Test {
 protected:
  // The old folder is saved before the change. The current folder belongs to the whole process, so
  // tests using this fixture cannot run side by side in threads.
  InScratchFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(here());
    std::filesystem::current_path(here());
  }
  // Runs before the members are destroyed, so the scratch folder is no longer the current one when
  // scratch_ goes.
  ~InScratchFolder() override { std::filesystem::current_path(previous_); }

  std::filesystem::path here() const { return scratch_ / "here"; }
  // The program in usr/games and the script in usr/share/norvane have the layout the search
  // expects: a share folder beside the program's own.
  std::filesystem::path programFolder() const { return scratch_ / "usr" / "games"; }
  std::filesystem::path installedScript() const {
    return scratch_ / "usr" / "share" / "norvane" / "DEMO.NRV";
  }

  TempFolder scratch_{"installed"};

 private:
  std::filesystem::path previous_;
};

TEST(InstalledFiles, FoldersAreBesideTheProgramThenTheAbsoluteXdgDataDirs) {
  struct Case {
    std::filesystem::path programFolder;
    Environment environment;
    std::vector<std::filesystem::path> expected;
  };
  // In the first case the relative entry is dropped and the closing slash of /b/ makes no
  // difference. With XDG_DATA_DIRS unset or empty the two standard folders are used. For
  // /usr/games, /usr/share/norvane comes up twice and both stay in the list. An empty program
  // folder adds nothing.
  const Case cases[] = {
      {"/opt/norvane/bin",
       {{"XDG_DATA_DIRS", "/a:relative:/b/"}},
       {"/opt/norvane/share/norvane", "/a/norvane", "/b/norvane"}},
      {"/usr/games", {}, {"/usr/share/norvane", "/usr/local/share/norvane", "/usr/share/norvane"}},
      {"", {{"XDG_DATA_DIRS", ""}}, {"/usr/local/share/norvane", "/usr/share/norvane"}},
      {"", {{"XDG_DATA_DIRS", "/only"}}, {"/only/norvane"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(installedDataFolders(c.programFolder, lookUpIn(c.environment)), c.expected)
        << c.programFolder;
  }
}

TEST(InstalledFiles, TheFirstFolderHoldingTheFileAsAFileWins) {
  TempFolder scratch("installed");
  std::filesystem::create_directories(scratch / "first" / "DEMO.NRV");  // a folder, not a file
  writeFile(scratch / "second" / "DEMO.NRV");
  writeFile(scratch / "third" / "DEMO.NRV");
  // The first folder does not exist and the second holds only a folder of that name, so the search
  // goes on to the third and stops before the fourth.
  const std::vector<std::filesystem::path> folders = {scratch / "none", scratch / "first",
                                                      scratch / "second", scratch / "third"};
  EXPECT_EQ(findInstalledFile("DEMO.NRV", folders), scratch / "second" / "DEMO.NRV");
  // An empty path means that no folder has the file.
  EXPECT_EQ(findInstalledFile("BOOK.NRB", folders), std::filesystem::path());
}

TEST_F(InScratchFolder, AFolderHoldingDemoNrvKeepsBothFilesThere) {
  writeFile(here() / "DEMO.NRV");
  // The installed script is there too, to show that the one in the current folder comes first.
  writeFile(installedScript());
  const Environment environment = {{"XDG_DATA_HOME", (scratch_ / "data").string()}};
  const DemoFiles files = findDemoFiles(programFolder(), lookUpIn(environment));
  EXPECT_EQ(files.script, "DEMO.NRV");
  // An empty marks folder stands for the current folder. Nothing differs from plain use there, so
  // the description is empty.
  EXPECT_EQ(files.marksFolder, std::filesystem::path());
  EXPECT_EQ(describeDemoFiles(files), "");
}

TEST_F(InScratchFolder, ElsewhereTheInstalledScriptPlaysAndTheMarksGoToTheDataFolder) {
  writeFile(installedScript());
  // XDG_DATA_DIRS names a folder that does not exist, so only the share folder beside the program
  // can supply the script.
  const Environment environment = {{"XDG_DATA_HOME", (scratch_ / "data").string()},
                                   {"XDG_DATA_DIRS", (scratch_ / "nothing").string()}};
  const DemoFiles files = findDemoFiles(programFolder(), lookUpIn(environment));
  EXPECT_EQ(files.script, installedScript().string());
  EXPECT_EQ(files.marksFolder, scratch_ / "data" / "norvane");
  EXPECT_EQ(describeDemoFiles(files), "norvane: playing " + installedScript().string() +
                                          "; the marks are kept in " +
                                          (scratch_ / "data" / "norvane").string());
}

TEST_F(InScratchFolder, WithoutAHomeTheMarksOfAnInstalledScriptStayInTheCurrentFolder) {
  writeFile(installedScript());
  // The empty map is a temporary that lives until the end of this statement, long enough for the
  // lookup that refers to it.
  const DemoFiles files = findDemoFiles(programFolder(), lookUpIn({}));
  EXPECT_EQ(files.marksFolder, std::filesystem::path());
  EXPECT_NE(describeDemoFiles(files).find("the marks are kept in the current folder"),
            std::string::npos);
}

TEST_F(InScratchFolder, WithNoDemoNrvAnywhereBothStayInTheCurrentFolder) {
  // Without this XDG_DATA_DIRS the standard folders would be searched, and a copy installed on the
  // machine could change the result.
  const Environment environment = {{"XDG_DATA_HOME", (scratch_ / "data").string()},
                                   {"XDG_DATA_DIRS", (scratch_ / "nothing").string()}};
  const DemoFiles files = findDemoFiles(programFolder(), lookUpIn(environment));
  // The plain name is returned although no such file exists, so findDemoFiles gives no sign that
  // the script is missing.
  EXPECT_EQ(files.script, "DEMO.NRV");
  EXPECT_EQ(files.marksFolder, std::filesystem::path());
  EXPECT_EQ(describeDemoFiles(files), "");
}

TEST(DiskFilesInAFolder, NamesLandInTheFolderMadeAtTheFirstCreate) {
  TempFolder scratch("files");
  const std::filesystem::path folder = scratch / "data" / "norvane";
  const std::unique_ptr<FileService> files = makeDiskFiles(folder);
  EXPECT_EQ(files->openRead("NRV17.MRK", 42), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "reading makes no folder";

  const std::array<std::uint8_t, 2> record = {1, 2};
  // The first create has to make both data and norvane. The record is written under a temporary
  // name, closed, and only then moved to its final name, so NRV17.MRK appears with its content
  // complete.
  auto created = files->create("NRV17.MRK.new", record.size());
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->write(record));
  EXPECT_TRUE(created->close());
  EXPECT_TRUE(files->replace("NRV17.MRK.new", "NRV17.MRK"));
  EXPECT_TRUE(std::filesystem::exists(folder / "NRV17.MRK"));
  EXPECT_FALSE(std::filesystem::exists(folder / "NRV17.MRK.new"));
  EXPECT_NE(files->openRead("NRV17.MRK", record.size()), nullptr);

  // A name with a folder of its own, as an installed DEMO.NRV has, is read where it is.
  writeFile(scratch / "share" / "DEMO.NRV");
  EXPECT_NE(files->openRead((scratch / "share" / "DEMO.NRV").string(), 1), nullptr);
  EXPECT_TRUE(files->remove("NRV17.MRK"));
  EXPECT_FALSE(std::filesystem::exists(folder / "NRV17.MRK"));
}

TEST(DiskFilesInAFolder, AFolderThatCannotBeMadeFailsTheCreate) {
  TempFolder scratch("files");
  writeFile(scratch / "taken");  // a file where the folder should go
  // The folder would have to lie inside a plain file, which cannot be done. The service is still
  // made, and the failure shows at the create as a null pointer.
  const std::unique_ptr<FileService> files = makeDiskFiles(scratch / "taken" / "norvane");
  EXPECT_EQ(files->create("NRV17.MRK", 42), nullptr);
}

}  // namespace
}  // namespace norvane
