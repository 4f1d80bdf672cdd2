// Text from outside (a file's bytes, a name on the command line) made safe to quote in a
// message: control characters and bytes that are not UTF-8 written as \xHH, so nothing reaches
// the terminal as a command, and a long value cut so the message still fits its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norvane {

inline constexpr std::size_t kMostQuotedCharacters = 60;

// `text` with every control character (C0, DEL, C1) and every byte outside a UTF-8 character as
// \xHH, and a backslash as \\; longer than `most` characters, its first ones and "...".
std::string printable(std::string_view text, std::size_t most = kMostQuotedCharacters);

}  // namespace norvane
