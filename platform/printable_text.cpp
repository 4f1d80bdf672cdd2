/*
 * Makes text fit to quote by walking it one UTF-8 character at a time, copying or escaping each.
 */
#include "printable_text.h"

#include "utf8.h"

namespace norvane {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;

std::string escapedByte(unsigned char byte) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  return std::string("\\x") + kHexDigits[byte >> 4u] + kHexDigits[byte & 0xFu];
}

}  // namespace

std::string printable(std::string_view text, std::size_t most) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    // Tested before the next character is read, so a text of exactly `most` characters gets no
    // dots. A stray byte counts as one, though its escape takes four places.
    if (characters == most) return shown + "...";
    const std::optional<Utf8Character> character = readUtf8(text.substr(at));
    if (!character) {
      shown += escapedByte(static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    const char32_t c = character->codePoint;
    if (c < ' ' || (c >= kDelete && c <= kLastC1Control)) {
      // U+0085, stored as C2 85, becomes \xC2\x85.
      for (std::size_t i = 0; i < character->length; ++i)
        shown += escapedByte(static_cast<unsigned char>(text[at + i]));
    } else if (c == '\\') {
      // Doubled, so a backslash in the text can't pass for an escape.
      shown += "\\\\";
    } else {
      shown.append(text.substr(at, character->length));
    }
    at += character->length;
  }
  return shown;
}

}  // namespace norvane
