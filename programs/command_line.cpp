#include "command_line.h"

#include "sim/version.h"

namespace norvane {

namespace {

void writeHelp(const ProgramAbout& about, std::ostream& out) {
  out << "Usage: " << about.name << " [--help | --version]";
  if (!about.arguments.empty()) out << "\n       " << about.name << " " << about.arguments;
  out << "\n"
      << about.summary << ".\n\n"
      << "The machine is set up by the environment variables NORVANE_ADAPTER, NORVANE_VIDEO,\n"
         "NORVANE_SPEED, NORVANE_KEYS, NORVANE_JOYSTICK, NORVANE_SCREENSHOTS, NORVANE_HEAP and\n"
         "NORVANE_LIMIT. The manual page "
      << about.name << "(6) tells the keys, the settings and the files.\n\n"
      << "Options:\n"
      << about.options
      << "  --help     print this help and exit\n"
         "  --version  print the version and exit\n";
}

}  // namespace

std::optional<int> answerInfoRequest(const CommandLine& commandLine, std::ostream& out) {
  if (commandLine.arguments.empty()) return std::nullopt;
  const std::string& first = commandLine.arguments.front();
  if (first == "--help") {
    writeHelp(commandLine.about, out);
  } else if (first == "--version") {
    out << versionText(commandLine.about.name);
  } else {
    return std::nullopt;
  }
  out.flush();
  return out ? 0 : 1;
}

}  // namespace norvane
