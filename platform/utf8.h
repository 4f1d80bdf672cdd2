// Reading UTF-8 a character at a time, as text written by people (a script, a book) comes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

struct Utf8Character {
  std::size_t length;  // bytes
  char32_t codePoint;
};

// The UTF-8 character at the start of `text`, or nothing when its bytes are not UTF-8 (a cut
// sequence, an overlong form, a surrogate or a code point beyond U+10FFFF). A byte below 0x80
// is a character of its own.
std::optional<Utf8Character> readUtf8(std::string_view text);

// "U+00E9".
std::string codePointName(char32_t codePoint);

}  // namespace norvane
