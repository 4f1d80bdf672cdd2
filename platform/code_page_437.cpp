/*
 * Translates between UTF-8 text and the one-byte codes of the font through a single table whose
 * index is the code. Going from code to character is a plain lookup, going back is a search of the
 * same table, so the two directions cannot disagree. Whole texts are turned character by
 * character, and the first one that fails ends the work with an error.
 */
#include "code_page_437.h"

#include <array>

#include "utf8.h"

namespace norvane {

namespace {

// Each code's character in UTF-8, as the font draws it: the symbols below 32 and at 127 are the
// code page's pictures for those codes. Code 0 stands for nothing; 255 is the no-break space.
// clang-format off
constexpr std::array<std::string_view, 256> kCharacters = {
    "", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 0-15
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 16-31
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 32-47
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 48-63
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 64-79
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 80-95
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 96-111
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 112-127
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 128-143
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 144-159
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // 160-175
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // 176-191
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // 192-207
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // 208-223
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // 224-239
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\xC2\xA0",  // 240-255
};
// clang-format on

}  // namespace

// The table has 256 entries and a code is one byte, so no index can fall outside it.
std::string_view codePage437Character(std::uint8_t code) {
  return kCharacters[code];
}

std::optional<std::uint8_t> codePage437Code(std::string_view character) {
  // Entry 0 is the empty text, so without this test an empty argument would be found there and
  // answered with code 0.
  if (character.empty()) return std::nullopt;
  for (std::size_t code = 0; code < kCharacters.size(); ++code) {
    if (kCharacters[code] == character) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

CodePage437Text codePage437FromUtf8(std::string_view text) {
  CodePage437Text result;
  // The position moves by the length of the character just read. On an error the codes turned so
  // far stay in the result, so callers have to look at the error first.
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = readUtf8(text.substr(at));
    if (!character) {
      // Bytes are counted from 1: a bad byte right after "aé", which takes three bytes, is
      // reported as byte 4.
      result.error = "byte " + std::to_string(at + 1) + " of the line is not UTF-8";
      return result;
    }
    const std::string_view written = text.substr(at, character->length);
    // One-byte characters skip the table, which lets control codes through as they are: a tab
    // stays 9, the code that "○" also becomes. A longer one such as "é" is looked up and becomes
    // 130.
    if (character->length == 1) {
      result.codes += written;
    } else if (const std::optional<std::uint8_t> code = codePage437Code(written)) {
      result.codes += static_cast<char>(*code);
    } else {
      result.error = "'" + std::string(written) + "' (" + codePointName(character->codePoint) +
                     ") is not in code page 437";
      return result;
    }
    at += character->length;
  }
  return result;
}

}  // namespace norvane
