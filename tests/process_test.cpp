/*
 * Starts the built programs as real processes through the shell and judges them from outside: by
 * exit code, standard output, standard error and the files they leave. Scratch supplies the
 * folders, the environment and the redirections, and run() returns what came out as a
 * ProcessResult. Most tests go through runProgram, which uses up a Scratch for one run. The lesson
 * test keeps its own, because it has to place files before the run and look for marks after it.
 * The headless runs are driven by scripted keys and limits in machine time, passed in environment
 * variables.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/version.h"
#include "tests/support/process_run.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::ProcessResult;
using test_support::slurp;

// A scratch tree for a program run: here/ is its current folder, empty at the start, data/ the
// user's data home, and prefix/ may hold an installed copy. The machine's own data folders are
// kept out, so that a Norvane installed on it never stands in for the files of a test.
class Scratch {
 public:
  std::filesystem::path here() const { return root_ / "here"; }
  std::filesystem::path dataHome() const { return root_ / "data"; }
  std::filesystem::path prefix() const { return root_ / "prefix"; }

  // Runs `program` in here/ with the given environment settings and arguments, with no display.
  ProcessResult run(const std::string& program, const std::string& environment,
                    const std::string& arguments = "") const {
    std::filesystem::create_directories(here());
    // The order matters. The cd comes first, so ../out.txt and ../err.txt land beside here/ and
    // leave it empty for the program. The caller's settings follow the defaults, and env lets the
    // later of two assignments win, so a test can replace SDL_VIDEODRIVER. They are inserted
    // unquoted because one string may hold several settings, with quotes of its own. The folder
    // and program paths stand in single quotes and so must not contain one.
    const std::string command =
        "cd '" + here().string() +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 XDG_DATA_HOME='" +
        dataHome().string() + "' XDG_DATA_DIRS='" + (root_ / "no-data-dirs").string() + "' " +
        environment + " '" + program + "' " + arguments + " >../out.txt 2>../err.txt </dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which has to be unpacked to get the exit code. The -1 for
    // an abnormal end cannot be mistaken for a real code, since those run from 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(root_ / "out.txt"),
            slurp(root_ / "err.txt")};
  }

 private:
  test_support::TempFolder root_{"process"};
};

// The Scratch ends with this call, after both outputs have been read into the result. A test that
// needs the files of a run must hold a Scratch itself.
ProcessResult runProgram(const std::string& program, const std::string& environment) {
  return Scratch().run(program, environment);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // program started next reads them. Binary mode keeps them exactly as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Process, HeadlessEscOnTheTitleScreenEndsWithTheClosingText) {
  for (const char* program : {NORVANE_NRVDEMO, NORVANE_NRVSIM}) {
    // The ESC at 300 ms ends the program, and the x at 200 ms comes before it as an ordinary key.
    const ProcessResult r =
        runProgram(program, "NORVANE_VIDEO=headless NORVANE_KEYS='200:x 300:ESC'");
    EXPECT_EQ(r.exitCode, 0) << program << r.err;
    EXPECT_NE(r.out.find("please send your\n"), std::string::npos) << program;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no terminal, no clear";
    EXPECT_EQ(r.err, "");
  }
}

TEST(Process, ABadSettingIsOneLineAndExitCode2) {
  const ProcessResult r = runProgram(NORVANE_NRVDEMO, "NORVANE_VIDEO=headless NORVANE_SPEED=fast");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("NORVANE_SPEED"), std::string::npos);
  // The first line break being the last character means exactly one line. Empty text would pass
  // too, because npos equals size() - 1 when the size is 0, so the search for the setting's name
  // above is needed as well.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(Process, AHeadlessRunThatNeverEndsIsCutOffWithExitCode3) {
  // No key is scripted, so nothing ends the title screen before the limit of 2000 ms of machine
  // time is reached.
  const ProcessResult r = runProgram(NORVANE_NRVDEMO, "NORVANE_VIDEO=headless NORVANE_LIMIT=2000");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "") << "no closing text";
  EXPECT_NE(r.err.find("NORVANE_LIMIT"), std::string::npos);
}

TEST(Process, KeysAndScreenshotsAfterTheEndAreListedInOneLine) {
  const ProcessResult r =
      runProgram(NORVANE_NRVDEMO,
                 "NORVANE_VIDEO=headless NORVANE_KEYS='300:ESC 90000:f12 95000:n' "
                 "NORVANE_SCREENSHOTS='100:early.png 80000:late.png exit:end.png'");
  EXPECT_EQ(r.exitCode, 0);
  // The list gives the keys first and then the screenshots, so 80000 stands after 95000. The key
  // written as f12 is reported as F12. The early screenshot at 100 ms was taken before the end,
  // and the one marked exit belongs to the end itself, so neither is listed.
  EXPECT_EQ(r.err,
            "norvane: the run ended at 300 ms of machine time, before these scripted items: "
            "90000:F12 95000:n 80000:late.png\n");
  // A run stopped by the limit reports its leftovers too: the key at 2500 ms lies beyond the cut
  // at 2000.
  const ProcessResult cut = runProgram(
      NORVANE_NRVDEMO, "NORVANE_VIDEO=headless NORVANE_LIMIT=2000 NORVANE_KEYS=2500:ESC");
  EXPECT_EQ(cut.exitCode, 3);
  EXPECT_NE(cut.err.find("before these scripted items: 2500:ESC\n"), std::string::npos) << cut.err;
}

TEST(Process, TheLibrariesNoiseIsShownOnlyWhenAskedFor) {
  // With SDL free to try every video driver, as a user's machine runs it.
  const ProcessResult quiet = runProgram(NORVANE_NRVSIM, "SDL_VIDEODRIVER= XDG_RUNTIME_DIR=");
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.err.find('\n'), quiet.err.size() - 1) << quiet.err;
  // rfind with position 0 can match only at the start, so this asks that the line begins with the
  // text.
  EXPECT_EQ(quiet.err.rfind("norvane: no display", 0), 0u) << quiet.err;
  const ProcessResult debug =
      runProgram(NORVANE_NRVSIM, "SDL_VIDEODRIVER= XDG_RUNTIME_DIR= NORVANE_DEBUG=1");
  EXPECT_EQ(debug.exitCode, 1);
  // The variable's name is searched for as a sign of the libraries' own messages, which the quiet
  // run above must keep out of its single line.
  EXPECT_NE(debug.err.find("XDG_RUNTIME_DIR"), std::string::npos) << debug.err;
}

TEST(Process, NoDisplayForAWindowIsExitCode1NamingHeadless) {
  // With no extra settings the defaults of run() apply: the x11 driver with DISPLAY removed, so a
  // window cannot open.
  const ProcessResult r = runProgram(NORVANE_NRVSIM, "");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("NORVANE_VIDEO=headless"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(Process, ARefusedAdapterIsRefusedWithExitCode0) {
  const ProcessResult r = runProgram(NORVANE_NRVDEMO, "NORVANE_VIDEO=headless NORVANE_ADAPTER=cga");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("The NORVANE only supports"), std::string::npos);
}

TEST(Process, HelpAndVersionAnswerWithoutOpeningTheDisplay) {
  for (const std::string program : {"nrvdemo", "nrvsim"}) {
    const std::string path = program == "nrvdemo" ? NORVANE_NRVDEMO : NORVANE_NRVSIM;
    const ProcessResult help = Scratch().run(path, "", "--help");
    const ProcessResult version = Scratch().run(path, "", "--version");
    // Without a display a window would end with exit code 1.
    EXPECT_EQ(help.exitCode, 0) << program << help.err;
    EXPECT_EQ(help.out.rfind("Usage: " + program + " [--help | --version]\n", 0), 0u) << help.out;
    EXPECT_EQ(version.exitCode, 0) << program << version.err;
    EXPECT_EQ(version.out.rfind(program + " (Norvane) " + std::string(kVersion) + "\n", 0), 0u)
        << version.out;
    EXPECT_EQ(help.err + version.err, "");
  }
}

// Where the lesson's S puts the marks, with nrvdemo unpacked into prefix/bin as a package
// would put it.
TEST(Process, TheLessonIsFoundInstalledOrInTheCurrentFolderAndTheMarksGoWithIt) {
  // The script is two bytes: S, which saves the marks, and 27, the code of ESC, which ends the
  // lesson.
  const std::string saveAndQuit = {'S', 27};
  struct Case {
    const char* what;
    bool installedScript;
    bool currentFolderScript;
  };
  const Case cases[] = {
      {"installed only", true, false},
      {"in the current folder too", true, true},
      {"nowhere", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Scratch scratch;
    const std::filesystem::path program = scratch.prefix() / "bin" / "nrvdemo";
    std::filesystem::create_directories(program.parent_path());
    // The program is copied into the scratch tree so that share/norvane lies next to its own bin
    // folder, as after an installation. Run from the build folder, it would not have the script of
    // this test beside it.
    std::filesystem::copy_file(NORVANE_NRVDEMO, program);
    const std::filesystem::path installed = scratch.prefix() / "share" / "norvane" / "DEMO.NRV";
    if (c.installedScript) writeFile(installed, saveAndQuit);
    if (c.currentFolderScript) writeFile(scratch.here() / "DEMO.NRV", saveAndQuit);

    // A lesson ends by itself; without one, ESC ends the program.
    const bool lesson = c.installedScript || c.currentFolderScript;
    const ProcessResult r =
        scratch.run(program, lesson ? "NORVANE_VIDEO=headless NORVANE_KEYS='100:ENTER'"
                                    : "NORVANE_VIDEO=headless NORVANE_KEYS='100:ENTER 5000:ESC'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::filesystem::path dataMarks = scratch.dataHome() / "norvane" / "NRV17.MRK";
    const std::filesystem::path hereMarks = scratch.here() / "NRV17.MRK";
    // This case comes first because the script in the current folder wins even when one is
    // installed. The marks then stay next to it, nothing is reported, and the data home is not
    // even created.
    if (c.currentFolderScript) {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(std::filesystem::exists(hereMarks));
      EXPECT_FALSE(std::filesystem::exists(scratch.dataHome()));
    } else if (c.installedScript) {
      // With an installed script the marks go to the user's data home instead, and one line on
      // standard error names both places.
      EXPECT_EQ(r.err, "norvane: playing " + installed.lexically_normal().string() +
                           "; the marks are kept in " + (scratch.dataHome() / "norvane").string() +
                           "\n");
      EXPECT_EQ(std::filesystem::file_size(dataMarks), 336u);
      EXPECT_FALSE(std::filesystem::exists(hereMarks));
    } else {
      // Only the start is compared, since the message goes on after the folder's name. With no
      // lesson there is nothing to save, so the data home must not appear.
      EXPECT_EQ(r.err.rfind("norvane: cannot read DEMO.NRV in " + scratch.here().string(), 0), 0u)
          << r.err;
      EXPECT_FALSE(std::filesystem::exists(scratch.dataHome()));
    }
  }
}

}  // namespace
}  // namespace norvane
