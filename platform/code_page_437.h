// Code page 437, the character set of the font: every code from 0 to 255 and the character it
// stands for, written in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// The UTF-8 text of the character of `code`; empty for code 0, which stands for nothing.
std::string_view codePage437Character(std::uint8_t code);

// The code of the one character `character` holds in UTF-8, or nothing when the code page
// does not have it.
std::optional<std::uint8_t> codePage437Code(std::string_view character);

struct CodePage437Text {
  std::string codes;  // one byte a character
  std::string error;  // when a character cannot be turned: which, and why
};

// UTF-8 text as the font's codes: a byte below 0x80 stays itself, any other character becomes
// its one code. Bytes that are not UTF-8, or a character the code page lacks, are an error.
CodePage437Text codePage437FromUtf8(std::string_view text);

}  // namespace norvane
