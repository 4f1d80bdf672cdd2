#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace norvane {
namespace {

struct ProcessResult {
  int exitCode;
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program with the given environment settings in a fresh folder, with no display.
ProcessResult runProgram(const std::string& program, const std::string& environment) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("norvane-process-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string command = "cd '" + folder.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                              environment + " '" + program + "' >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  ProcessResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(folder / "out.txt"),
                       slurp(folder / "err.txt")};
  std::filesystem::remove_all(folder);
  return result;
}

TEST(Process, HeadlessEscOnTheTitleScreenEndsWithTheClosingText) {
  for (const char* program : {NORVANE_NRVDEMO, NORVANE_NRVSIM}) {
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
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(Process, AHeadlessRunThatNeverEndsIsCutOffWithExitCode3) {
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
  EXPECT_EQ(r.err,
            "norvane: the run ended at 300 ms of machine time, before these scripted items: "
            "90000:F12 95000:n 80000:late.png\n");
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
  EXPECT_EQ(quiet.err.rfind("norvane: no display", 0), 0u) << quiet.err;
  const ProcessResult debug =
      runProgram(NORVANE_NRVSIM, "SDL_VIDEODRIVER= XDG_RUNTIME_DIR= NORVANE_DEBUG=1");
  EXPECT_EQ(debug.exitCode, 1);
  EXPECT_NE(debug.err.find("XDG_RUNTIME_DIR"), std::string::npos) << debug.err;
}

TEST(Process, NoDisplayForAWindowIsExitCode1NamingHeadless) {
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

}  // namespace
}  // namespace norvane
