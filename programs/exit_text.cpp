/*
 * Writes the closing text on the machine's text screen, with some of its lines held scrambled and
 * turned back as they are written.
 */
#include "exit_text.h"

#include <array>

namespace norvane {

namespace {

// The order matters: writeClosingText sets the first line apart and writes the others as one
// block.
constexpr std::array kExitLines{
    scramble("name and address with a registration fee of $25 to us:"),
    scramble("Norhaven Soft"),
    scramble("12 Lighthouse Road"),
    scramble("Port Ellery, PE4 7QX"),
    scramble("Fax: 555 014 2236"),
};

// A changed text needs its length changed here too, or the build stops.
static_assert(kExitLines[0].length == 54 && kExitLines[1].length == 13 &&
              kExitLines[2].length == 18 && kExitLines[3].length == 20 &&
              kExitLines[4].length == 17);

}  // namespace

void writeExitLine(Run& run, const ScrambledLine& line) {
  TextScreen& text = run.machine.text();
  // unscramble takes positions counted from 1, so the first character, at i = 0, is passed with 1.
  for (int i = 0; i < line.length; ++i)
    text.writeChar(unscramble(line.stored[i], i + 1));
  text.endLine();
}

void writeClosingText(Run& run) {
  TextScreen& text = run.machine.text();
  text.write(run.edition.title);
  text.endLine();
  text.endLine();
  text.write("If you would like to support the further development of this");
  text.endLine();
  text.write("software and receive free software updates, please send your");
  text.endLine();
  writeExitLine(run, kExitLines[0]);
  text.endLine();
  for (std::size_t i = 1; i < kExitLines.size(); ++i)
    writeExitLine(run, kExitLines[i]);
  text.endLine();
}

}  // namespace norvane
