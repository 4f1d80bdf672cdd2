/*
 * Writes text to a stream byte by byte with one character translated; only endLine flushes.
 */
#include "text_screen.h"

namespace norvane {

void TextScreen::clear() {
  if (isTerminal_) out_ << "\x1b[2J\x1b[H";
}

void TextScreen::writeChar(char c) {
  // Where char is signed, 254 is held as -2 and would not match without the cast.
  if (static_cast<unsigned char>(c) == 254) {
    out_ << "\xE2\x96\xA0";  // U+25A0 in UTF-8
  } else {
    out_ << c;
  }
}

void TextScreen::write(std::string_view text) {
  for (char c : text)
    writeChar(c);
}

void TextScreen::endLine() {
  out_ << '\n' << std::flush;
}

}  // namespace norvane
