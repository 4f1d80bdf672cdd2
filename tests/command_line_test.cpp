/*
 * Checks answerInfoRequest, which looks at a program's arguments before the program starts and
 * writes any answer to the given stream. Its result steers the caller: 0 means the request was
 * answered, 1 that the answer could not be written, and an empty optional that the program should
 * start as usual. The tests pass string streams, so both the result and the exact text can be
 * compared.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/command_line.h"
#include "sim/version.h"

namespace norvane {
namespace {

// Has no arguments, options or keys of its own, so it gives the shortest help. The summary has no
// full stop; the help text adds it.
const ProgramAbout kAbout = {"nrvdemo", "Watch a lesson"};

TEST(CommandLine, HelpAndVersionAreAnsweredWithExitCode0) {
  std::ostringstream help;
  EXPECT_EQ(answerInfoRequest({kAbout, {"--help"}}, help), 0);
  // rfind with position 0 can match just at the start, so it tests a prefix and leaves the rest of
  // the help free to change.
  EXPECT_EQ(help.str().rfind("Usage: nrvdemo [--help | --version]\nWatch a lesson.\n", 0), 0u)
      << help.str();
  EXPECT_NE(help.str().find("NORVANE_VIDEO"), std::string::npos);

  std::ostringstream version;
  EXPECT_EQ(answerInfoRequest({kAbout, {"--version"}}, version), 0);
  // The line break belongs to the prefix, so a version with anything after kVersion on that line
  // fails.
  EXPECT_EQ(version.str().rfind("nrvdemo (Norvane) " + std::string(kVersion) + "\n", 0), 0u)
      << version.str();
  EXPECT_NE(version.str().find("MIT"), std::string::npos);
}

TEST(CommandLine, AProgramWithArgumentsOfItsOwnShowsThemInItsHelp) {
  // The third text becomes a second usage line, and the fourth goes under Options ahead of --help.
  const ProgramAbout about = {"nrvtrain", "Fly graded exercises", "[EXERCISE]",
                              "  --standard faa|easa  the standard to grade by\n"};
  std::ostringstream help;
  EXPECT_EQ(answerInfoRequest({about, {"--help"}}, help), 0);
  EXPECT_EQ(help.str().rfind("Usage: nrvtrain [--help | --version]\n"
                             "       nrvtrain [EXERCISE]\n"
                             "Fly graded exercises.\n",
                             0),
            0u)
      << help.str();
  EXPECT_NE(help.str().find("Options:\n  --standard faa|easa  the standard to grade by\n  --help"),
            std::string::npos)
      << help.str();
}

TEST(CommandLine, KeysAreListedOnlyByAProgramWithKeysToList) {
  ProgramAbout about = {"nrvtrain", "Fly graded exercises"};
  about.keys = "Keys in flight:\n  P             pause\n";
  std::ostringstream keys;
  EXPECT_EQ(answerInfoRequest({about, {"--keys"}}, keys), 0);
  // The whole output is compared here: the key list is written as it stands, with no heading or
  // extra line break.
  EXPECT_EQ(keys.str(), about.keys);
  std::ostringstream help;
  answerInfoRequest({about, {"--help"}}, help);
  EXPECT_EQ(help.str().rfind("Usage: nrvtrain [--help | --version | --keys]\n", 0), 0u)
      << help.str();
  EXPECT_NE(help.str().find("\n  --keys     print the keys of every screen and exit\n"),
            std::string::npos)
      << help.str();

  std::ostringstream none;
  // Without keys to list, --keys is no information request: nothing is written and the argument is
  // left to the program.
  EXPECT_EQ(answerInfoRequest({kAbout, {"--keys"}}, none), std::nullopt);
  EXPECT_EQ(none.str(), "");
  std::ostringstream plainHelp;
  answerInfoRequest({kAbout, {"--help"}}, plainHelp);
  EXPECT_EQ(plainHelp.str().find("--keys"), std::string::npos) << plainHelp.str();
}

TEST(CommandLine, AnyOtherCommandLineStartsTheProgramAsBefore) {
  // The near misses fix the matching rule: --helpful shows that a prefix is not enough, -h that
  // there is no short form, and the last pair that --help does not count behind another argument.
  const std::vector<std::vector<std::string>> others = {
      {}, {"lesson"}, {"--helpful"}, {"-h"}, {"x", "--help"}};
  for (const auto& arguments : others) {
    std::ostringstream out;
    // The message checks for an empty list first, because front() on an empty vector is undefined.
    EXPECT_EQ(answerInfoRequest({kAbout, arguments}, out), std::nullopt)
        << (arguments.empty() ? "" : arguments.front());
    EXPECT_EQ(out.str(), "");
  }
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsExitCode1) {
  std::ostringstream out;
  // With badbit set every insertion fails, so the answer cannot get out and the result has to be 1
  // although the request itself was valid.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(answerInfoRequest({kAbout, {"--version"}}, out), 1);
}

}  // namespace
}  // namespace norvane
