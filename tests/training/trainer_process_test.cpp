// nrvtrain as a user starts it: its command line, and what it says when that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process_run.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::ProcessResult;

// Runs the trainer as a separate process and hands back its exit code, stdout and stderr, which
// the tests below check. Each call gets a fresh temporary folder as working directory and data
// home, so runs share no files. `environment` goes unquoted into the `env` assignments and
// `arguments` unquoted after the program, so one string can hold several settings or words, and
// callers do their own shell quoting.
ProcessResult runTrainer(const std::string& arguments, const std::string& environment = "") {
  test_support::TempFolder folder("trainer-process");
  return test_support::runInFolder(folder.path(), "env XDG_DATA_HOME='" + folder.path().string() +
                                                      "' NORVANE_VIDEO=headless " + environment +
                                                      " '" NORVANE_NRVTRAIN "' " + arguments);
}

struct BadStart {
  const char* arguments;
  const char* named;     // what the one line must name
  const char* accepted;  // and what it says is accepted
};

class BadCommandLine : public ::testing::TestWithParam<BadStart> {};

TEST_P(BadCommandLine, IsOneLineOnStderrAndExitCode2) {
  const BadStart& c = GetParam();
  const ProcessResult r = runTrainer(c.arguments);
  EXPECT_EQ(r.exitCode, 2) << c.arguments;
  EXPECT_EQ(r.out, "") << "nothing starts";
  // The first newline must also be the last character, which makes it one line. On empty text both
  // sides are npos, so it is the two searches below that demand a message.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.accepted), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Trainer, BadCommandLine,
    ::testing::Values(BadStart{"--standard icao", "icao", "faa, easa"},
                      BadStart{"--standard", "--standard", "faa or easa"},
                      BadStart{"--speed 4", "--speed", "--standard faa|easa"},
                      BadStart{"VOR-R045-TO-I60-S1 ORIENT-S2", "ORIENT-S2", "exercise code"},
                      BadStart{"HOLD-SOMEWHERE", "HOLD", "VOR-R045-TO-I60-S4821"}));

TEST(TrainerProcess, HelpAndVersionAreAnsweredWhereverTheyStand) {
  // In the last case help wins over an unknown option that follows it.
  for (const char* arguments :
       {"ORIENT-S1 --help", "--standard easa --help", "--help --nonsense"}) {
    const ProcessResult r = runTrainer(arguments);
    EXPECT_EQ(r.exitCode, 0) << arguments;
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(r.out.rfind("Usage: nrvtrain", 0), 0u) << arguments << ": " << r.out;
    EXPECT_EQ(r.err, "");
  }
  const ProcessResult version = runTrainer("VOR-R045-TO-I60-S1 --version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("nrvtrain ", 0), 0u) << version.out;
}

// A value quoted back from the command line cannot reach the terminal as a command.
TEST(TrainerProcess, AnUnknownOptionIsQuotedPrintable) {
  // The shell's printf turns the octal escapes into two dashes, an ESC byte and "[2J"; the outer
  // double quotes keep the result one argument.
  const ProcessResult r = runTrainer("\"$(printf '\\055\\055\\033[2J')\"");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
  // The doubled backslash means the four visible characters \x1B are expected, not the byte.
  EXPECT_NE(r.err.find("'--\\x1B[2J'"), std::string::npos) << r.err;
}

TEST(TrainerProcess, ABadMachineSettingIsRefusedAsTheEditionsRefuseIt) {
  const ProcessResult r = runTrainer("", "NORVANE_SPEED=fast");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("NORVANE_SPEED"), std::string::npos) << r.err;
}

TEST(TrainerProcess, EscOnTheMenuEndsWithExitCode0) {
  // Covers the joined `=` form and a standard in capitals too.
  const ProcessResult r = runTrainer("--standard=EASA", "NORVANE_KEYS='300:ESC'");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Norvane Trainer"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(TrainerProcess, ARefusedAdapterIsRefusedWithExitCode0) {
  const ProcessResult r = runTrainer("", "NORVANE_ADAPTER=cga");
  // Unlike a bad setting's 2, this ends with 0 and its message is on stdout.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("The NORVANE only supports"), std::string::npos);
}

}  // namespace
}  // namespace norvane
