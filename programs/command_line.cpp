/*
 * Answers a program's information options from its ProgramAbout texts. answerInfoRequest looks at
 * the first argument alone and gives an exit code once it has answered, or nothing when the
 * program should go on. The variables named in the help come from the table of settings, so the
 * two stay in step.
 */
#include "command_line.h"

#include <string>

#include "platform/settings.h"
#include "sim/version.h"

namespace norvane {

namespace {

// "The machine is set up by the environment variables A, B and C." from the table of settings,
// folded before 92 columns.
std::string settingsSentence() {
  std::string text = "The machine is set up by the environment variables";
  std::size_t lineStart = 0;
  const auto settings = settingDeclarations();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    std::string word(settings[i].name);
    // Three names A, B and C become the words "A,", "B and" and "C."; a fold never parts a name
    // from the "and" after it.
    if (i + 2 < settings.size()) word += ',';
    if (i + 2 == settings.size()) word += " and";
    if (i + 1 == settings.size()) word += '.';
    // The opening text is 50 characters long, so a first word of 40 still fits (50 + 1 + 40 = 91)
    // and one of 41 starts a new line.
    if (text.size() - lineStart + 1 + word.size() > 91) {
      text += '\n';
      lineStart = text.size();
    } else {
      text += ' ';
    }
    text += word;
  }
  return text;
}

void writeHelp(const ProgramAbout& about, std::ostream& out) {
  const bool hasKeys = !about.keys.empty();
  out << "Usage: " << about.name
      << (hasKeys ? " [--help | --version | --keys]" : " [--help | --version]");
  if (!about.arguments.empty()) out << "\n       " << about.name << " " << about.arguments;
  out << "\n"
      << about.summary << ".\n\n"
      << settingsSentence() << " The manual page " << about.name
      << "(6) tells the keys, the settings and the files.\n\n"
      << "Options:\n"
      << about.options
      << "  --help     print this help and exit\n"
         "  --version  print the version and exit\n";
  if (hasKeys) out << "  --keys     print the keys of every screen and exit\n";
}

}  // namespace

std::optional<int> answerInfoRequest(const CommandLine& commandLine, std::ostream& out) {
  if (commandLine.arguments.empty()) return std::nullopt;
  const std::string& first = commandLine.arguments.front();
  if (first == "--help") {
    writeHelp(commandLine.about, out);
  } else if (first == "--version") {
    out << versionText(commandLine.about.name);
  } else if (first == "--keys" && !commandLine.about.keys.empty()) {
    out << commandLine.about.keys;
  } else {
    return std::nullopt;
  }
  // Flushing before the test lets output that could not be written show up as exit code 1.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace norvane
