#include "command_line.h"

#include "sim/version.h"

namespace norvane {

namespace {

void writeHelp(const ProgramAbout& about, std::ostream& out) {
  out << "Usage: " << about.name << " [--help | --version]\n"
      << about.summary << ".\n\n"
      << "With no argument " << about.name
      << " opens its window with the title and help screen: ENTER starts the\n"
         "flight, ESC ends the program. The machine is set up by the environment variables\n"
         "NORVANE_ADAPTER, NORVANE_VIDEO, NORVANE_SPEED, NORVANE_KEYS, NORVANE_JOYSTICK,\n"
         "NORVANE_SCREENSHOTS, NORVANE_HEAP and NORVANE_LIMIT. The manual page "
      << about.name
      << "(6)\ntells the keys, the settings and the files.\n\n"
         "Options:\n"
         "  --help     print this help and exit\n"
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
