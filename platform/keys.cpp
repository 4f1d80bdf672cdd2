/*
 * Translates between key names and keyboard buffer codes, in both directions. Both ways share one
 * table for the irregular keys and compute F1 to F10 from their consecutive scan codes, while
 * single printable characters bypass the table. The way back is not one to one: several names can
 * give the same codes, and only one of them is returned.
 */
#include "keys.h"

#include <array>
#include <string>
#include <utility>

namespace norvane {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t first;
  std::uint8_t second;  // the scan code of an extended key
  bool extended;
};

// Order matters to keyNameOf, which takes the first match: ENTER stands before KPENTER, so code 13
// reads back as ENTER.
constexpr std::array kNamedKeys{
    NamedKey{"ENTER", key::kEnter, 0, false},
    NamedKey{"ESC", key::kEsc, 0, false},
    NamedKey{"SPACE", key::kSpace, 0, false},
    NamedKey{"TAB", key::kTab, 0, false},
    NamedKey{"BACKSPACE", key::kBackspace, 0, false},
    NamedKey{"UP", 0, key::kScanUp, true},
    NamedKey{"DOWN", 0, key::kScanDown, true},
    NamedKey{"LEFT", 0, key::kScanLeft, true},
    NamedKey{"RIGHT", 0, key::kScanRight, true},
    NamedKey{"HOME", 0, key::kScanHome, true},
    NamedKey{"END", 0, key::kScanEnd, true},
    NamedKey{"PGUP", 0, key::kScanPgUp, true},
    NamedKey{"PGDN", 0, key::kScanPgDn, true},
    NamedKey{"INS", 0, key::kScanIns, true},
    NamedKey{"DEL", 0, key::kScanDel, true},
    NamedKey{"F11", 0, key::kScanF11, true},
    NamedKey{"F12", 0, key::kScanF12, true},
    NamedKey{"KP+", '+', 0, false},
    NamedKey{"KP-", '-', 0, false},
    NamedKey{"KP.", '.', 0, false},
    NamedKey{"KPENTER", key::kEnter, 0, false},
};

}  // namespace

std::optional<KeyCodes> keyCodesByName(std::string_view written) {
  // One character is that character, so "n" and "N" differ; a longer name is the same in any
  // case.
  if (written.size() == 1 && written[0] > ' ' && written[0] <= '~') {
    // The braces make a list of one code; parentheses would make that many zero codes.
    return KeyCodes{static_cast<std::uint8_t>(written[0])};
  }
  std::string upper(written);
  for (char& c : upper)
    c = static_cast<char>(upCase(static_cast<std::uint8_t>(c)));
  const std::string_view name = upper;
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.extended ? KeyCodes{0, k.second} : KeyCodes{k.first};
  }
  if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    // F3 gives 59 + 2 = 61. F11 and F12 do not continue this run, so they are in the table.
    return KeyCodes{0, static_cast<std::uint8_t>(key::kScanF1 + (name[1] - '1'))};
  }
  if (name == "F10") return KeyCodes{0, static_cast<std::uint8_t>(key::kScanF1 + 9)};
  // The keypad always gives digits, whatever NumLock says.
  if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9') {
    return KeyCodes{static_cast<std::uint8_t>(name[2])};
  }
  return std::nullopt;
}

std::string keyNameOf(const KeyCodes& codes) {
  if (codes.size() == 1 && codes[0] > ' ' && codes[0] <= '~') {
    return std::string(1, static_cast<char>(codes[0]));
  }
  const bool extended = codes.size() == 2 && codes[0] == key::kExtended;
  for (const NamedKey& k : kNamedKeys) {
    // A plain key is compared as a whole list, so an empty or longer sequence cannot match by its
    // first code alone.
    if (extended ? k.extended && k.second == codes[1] : !k.extended && codes == KeyCodes{k.first}) {
      return std::string(k.name);
    }
  }
  if (extended && codes[1] >= key::kScanF1 && codes[1] < key::kScanF1 + 10) {
    return "F" + std::to_string(codes[1] - key::kScanF1 + 1);
  }
  return "?";
}

}  // namespace norvane
