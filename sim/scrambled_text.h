// Lines the program keeps scrambled in its binary and unscrambles one character at a time as
// each is written. Scrambling happens at compile time, so the plain text never reaches the
// binary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

struct ScrambledLine {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 255> stored{};
};

// The key of a character depends on its position in the line, counted from 1.
constexpr std::uint8_t scrambleKey(int position) {
  return static_cast<std::uint8_t>((position * 29 + 71) & 0x7F);
}

constexpr char unscramble(std::uint8_t stored, int position) {
  return static_cast<char>(stored ^ scrambleKey(position));
}

template <std::size_t N>
consteval ScrambledLine scramble(const char (&plain)[N]) {
  static_assert(N - 1 <= 255, "a stored line holds at most 255 characters");
  ScrambledLine line;
  line.length = static_cast<std::uint8_t>(N - 1);
  for (std::size_t i = 0; i + 1 < N; ++i) {
    line.stored[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) ^
                                               scrambleKey(static_cast<int>(i) + 1));
  }
  return line;
}

}  // namespace norvane
