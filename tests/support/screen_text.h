// Reads text back from the screen by matching 8x8 cells against the font, so a test can say
// which message is shown and print what it saw when it is not the one expected.
#pragma once

#include <string>

#include "platform/font8x8.h"
#include "platform/framebuffer.h"
#include "sim/run.h"

namespace norvane::test_support {

// The characters in `cells` cells from (x, y), trailing blanks dropped; '?' for a cell that is
// no character of the font.
inline std::string readScreenText(const Framebuffer& frame, int x, int y, int cells) {
  std::string text;
  for (int cell = 0; cell < cells; ++cell) {
    GlyphRows seen{};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (frame.at(x + 8 * cell + column, y + row) != 0) {
          seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80U >> column);
        }
      }
    }
    char found = '?';
    for (int code = 32; code <= 126; ++code) {
      if (glyphRows(static_cast<unsigned char>(code)) == seen) {
        found = static_cast<char>(code);
        break;
      }
    }
    text.push_back(found);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The text in the message line of the status row: ten cells from its top left corner.
inline std::string messageLine(const Run& run) {
  return readScreenText(run.g.frame(), 0, run.display.statusRowY, 10);
}

}  // namespace norvane::test_support
