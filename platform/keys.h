// Key codes as the program reads them from the keyboard buffer: an extended key is two codes,
// 0 and then its PC scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

using KeyCodes = std::vector<std::uint8_t>;

namespace key {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kExtended = 0;
inline constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanF12 = 134;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;
}  // namespace key

// The codes of a key named as in NORVANE_KEYS ("ENTER", "F3", "KP8", "n", ...), or nothing.
// Names are read in any case ("enter", "kp8"); a single character stands for itself.
std::optional<KeyCodes> keyCodesByName(std::string_view name);

// A name keyCodesByName reads as these codes ("ESC", "F3", "8"); keypad keys read as the
// characters they give.
std::string keyNameOf(const KeyCodes& codes);

// DOS UpCase: only 'a'..'z' change.
constexpr std::uint8_t upCase(std::uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<std::uint8_t>(code - 32) : code;
}

}  // namespace norvane
