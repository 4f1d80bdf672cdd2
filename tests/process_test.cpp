#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/process_run.h"

namespace norvane {
namespace {

using test_support::ProcessResult;

// Runs a program with the given environment settings in a fresh folder, with no display.
ProcessResult runProgram(const std::string& program, const std::string& environment) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("norvane-process-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ProcessResult result =
      test_support::runInFolder(folder, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                            environment + " '" + program + "'");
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
