// The command line of a program: --help, --version and --keys are answered without opening the
// display; any other argument is left alone, so the program starts as it does without one.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// What a program says about itself.
struct ProgramAbout {
  std::string_view name;     // the command, "nrvdemo"
  std::string_view summary;  // one line: what it does and which keys fly it
  // A program that takes arguments of its own: how they are written ("[EXERCISE]"), and their
  // lines for the list of options, each "  --name  what it does\n".
  std::string_view arguments = {};
  std::string_view options = {};
  // A program with keys of its own to list: what --keys prints, in sections "Keys in flight:\n"
  // of "  KEY  what it does\n" lines, a blank line between; the manual page takes them from
  // there.
  std::string_view keys = {};
};

struct CommandLine {
  ProgramAbout about;
  std::vector<std::string> arguments;  // after the program's own name
};

// Prints the help, the version or the keys on `out` and gives exit code 0 when the first
// argument is --help, --version or (for a program with keys to list) --keys; nothing for any
// other command line.
std::optional<int> answerInfoRequest(const CommandLine& commandLine, std::ostream& out);

}  // namespace norvane
