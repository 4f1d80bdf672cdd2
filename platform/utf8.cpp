/*
 * Decodes the first UTF-8 character of a text strictly, and separately spells code points in
 * hexadecimal.
 */
#include "utf8.h"

namespace norvane {

std::optional<Utf8Character> readUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return Utf8Character{1, lead};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
    codePoint = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    codePoint = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    codePoint = lead & 0x07u;
    smallest = 0x10000;
  } else {
    // A continuation byte (80 to BF) or F8 and above cannot start a character.
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    // Each further byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives 0xE9.
    codePoint = codePoint << 6u | (next & 0x3Fu);
  }
  // `smallest` catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return std::nullopt;
  return Utf8Character{length, codePoint};
}

std::string codePointName(char32_t codePoint) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string digits;
  // Runs on past zero until there are four digits, so 0xE9 gives 00E9, while 0x1F600 keeps its
  // five.
  for (char32_t rest = codePoint; rest != 0 || digits.size() < 4; rest >>= 4u)
    digits.insert(digits.begin(), kHexDigits[rest & 0xFu]);
  return "U+" + digits;
}

}  // namespace norvane
