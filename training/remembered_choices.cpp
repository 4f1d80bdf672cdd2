/*
 * Saves the student's menu choices as text and reads them back. Writer and reader share the name
 * and value constants, so changing one makes lines already on disk unknown. Reading reports no
 * failure, it just gives the defaults, while saving hands its failure back through `error`.
 */
#include "training/remembered_choices.h"

#include <sstream>

#include "platform/durable_files.h"

namespace norvane::training {
namespace {

constexpr std::string_view kHeadingReadout = "heading_readout";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

}  // namespace

std::filesystem::path choicesFilePath(const std::filesystem::path& dataFolder) {
  return dataFolder / "choices.txt";
}

RememberedChoices rememberedChoices(const std::filesystem::path& dataFolder) {
  RememberedChoices choices;
  if (dataFolder.empty()) return choices;
  std::string bytes;
  std::string unread;  // a file that cannot be read leaves the defaults
  if (!readWholeFile(choicesFilePath(dataFolder), bytes, unread)) return choices;
  // Only whole lines: one cut off while being written says nothing.
  std::istringstream lines(bytes);
  // getline also sets eof when the input ends before a newline, so a last "heading_readout on"
  // without its newline is dropped. When "on" and "off" lines both stand in the file, the last
  // whole one wins.
  for (std::string line; std::getline(lines, line) && !lines.eof();) {
    if (line == std::string(kHeadingReadout) + " " + std::string(kOn))
      choices.headingReadout = true;
    if (line == std::string(kHeadingReadout) + " " + std::string(kOff))
      choices.headingReadout = false;
  }
  return choices;
}

Kept rememberChoices(const std::filesystem::path& dataFolder, const RememberedChoices& choices,
                     std::string& error) {
  if (dataFolder.empty()) {
    error = "no HOME or XDG_DATA_HOME";
    return Kept::No;
  }
  const std::string text =
      std::string(kHeadingReadout) + " " + std::string(choices.headingReadout ? kOn : kOff) + "\n";
  return replaceFileDurably(choicesFilePath(dataFolder), text, error);
}

}  // namespace norvane::training
