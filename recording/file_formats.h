// The two files of the demonstration byte for byte: DEMO.NRV, the script of key codes, waits
// and captions, and NRV17.MRK, the eight marks. The script player, the marks, nrvscript, the
// lesson checks and the fuzzers all take the layout from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/keys.h"
#include "sim/state.h"

namespace norvane {

// ---- DEMO.NRV: items, each named by its first byte ----

namespace script_item {
// Every first byte not named here is a key code, carried out as if typed.
inline constexpr std::uint8_t kExtended = key::kExtended;  // then one scan code
inline constexpr std::uint8_t kWait = 1;     // then the passes to wait, high byte first
inline constexpr std::uint8_t kCaption = 3;  // then the length and that many characters
// The mark command: then an extended key, F1 to F8, to store the situation into.
inline constexpr std::uint8_t kMark = 'M';
}  // namespace script_item

// ---- Function keys: their scan codes, F1 to F8 naming the marks ----

inline constexpr int kFunctionKeyCount = 12;

// The scan code of function key F`number`, 1 to 12: F1 to F10 run in one block, F11 and F12
// came later and lie elsewhere.
constexpr std::uint8_t functionKeyScan(int number) {
  if (number == 11) return key::kScanF11;
  if (number == 12) return key::kScanF12;
  return static_cast<std::uint8_t>(key::kScanF1 + number - 1);
}

inline constexpr int kMarkCount = 8;
inline constexpr std::uint8_t kFirstMarkKey = functionKeyScan(1);
inline constexpr std::uint8_t kLastMarkKey = functionKeyScan(kMarkCount);

// ---- NRV17.MRK: eight records of seven 6-byte reals ----

inline constexpr const char* kMarksFileName = "NRV17.MRK";
inline constexpr std::size_t kRealsPerMark = 7;
inline constexpr std::size_t kRealBytes = 6;
inline constexpr std::size_t kMarkRecordBytes = kRealsPerMark * kRealBytes;    // 42
inline constexpr std::size_t kMarksFileBytes = kMarkCount * kMarkRecordBytes;  // 336

using MarkRecord = std::array<std::uint8_t, kMarkRecordBytes>;

// The fields in the order of the record: thrust, OBS, heading, x, y, wind direction and speed.
MarkRecord encodeMark(const Mark& mark);
Mark decodeMark(const MarkRecord& record);

}  // namespace norvane
