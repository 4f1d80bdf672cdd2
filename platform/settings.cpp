/*
 * Turns environment variables into one Settings value, driven by a table. parseSettings walks
 * kDeclarations, fetches each variable through the caller's lookup and hands the text to that
 * row's apply function. The apply functions share helpers that cut text into items, fields and
 * bounded numbers, and they report a refusal only by returning false; the error line is built in
 * one place from the row. The helpers return views into the text that lookup returned, so that
 * text must stay alive until apply returns. List settings are appended as written and put in time
 * order at the very end.
 */
#include "settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "printable_text.h"

namespace norvane {

namespace {

// Names of values are read in any case: "VGA", "Headless", "A1".
bool sameName(std::string_view written, std::string_view name) {
  // The lengths must be compared first, because this form of std::equal reads as many characters
  // of `name` as `written` has.
  return written.size() == name.size() &&
         std::equal(written.begin(), written.end(), name.begin(), [](char a, char b) {
           // Where char is signed, the casts keep bytes above 127 from being passed on as negative
           // numbers.
           return upCase(static_cast<std::uint8_t>(a)) == upCase(static_cast<std::uint8_t>(b));
         });
}

struct AdapterName {
  std::string_view name;
  Adapter adapter;
};

// Matched as whole names through sameName, so "ega" does not catch "ega64" and the order of the
// rows does not matter.
constexpr std::array kAdapterNames{
    AdapterName{"vga", Adapter::Vga},         AdapterName{"ega", Adapter::Ega},
    AdapterName{"herc", Adapter::Hercules},   AdapterName{"cga", Adapter::Cga},
    AdapterName{"mcga", Adapter::Mcga},       AdapterName{"ega64", Adapter::Ega64},
    AdapterName{"egamono", Adapter::EgaMono}, AdapterName{"ibm8514", Adapter::Ibm8514},
    AdapterName{"att400", Adapter::Att400},   AdapterName{"pc3270", Adapter::Pc3270},
    AdapterName{"none", Adapter::None},
};

// A whole decimal number within [low, high], or nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t low,
                                        std::int64_t high) {
  // from_chars alone would take a leading minus and stop quietly at the first other character. The
  // test for empty text is separate because all_of is true for no characters.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too many for 64 bits leave `value` at 0 and are told only by `error`. Without that
  // check 99999999999999999999 would pass as 0 wherever `low` is 0.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Cuts at runs of white space, so an item can never contain a blank. Text of nothing but blanks
// gives an empty list, which the list settings accept as no items.
std::vector<std::string_view> items(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < text.size()) {
    while (i < text.size() && isSpace(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !isSpace(text[i]))
      ++i;
    // After trailing blanks both `start` and `i` stand at the end, and no empty item may come of
    // that.
    if (i > start) result.push_back(text.substr(start, i - start));
  }
  return result;
}

// Unlike items(), keeps empty parts: "1,,2" gives "1", "" and "2", and empty text gives one empty
// part. Callers rely on this to count fields and to refuse one left blank.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

constexpr std::int64_t kLatestItemMs = 1000000000000;  // far beyond any run

// Splits "MS:REST" of one item; nothing when MS is not a time.
std::optional<std::pair<std::int64_t, std::string_view>> timedItem(std::string_view item) {
  // Only the first colon separates, so the rest may hold colons itself: "500::" gives the time 500
  // and the rest ":".
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto ms = wholeNumber(item.substr(0, colon), 0, kLatestItemMs);
  if (!ms) return std::nullopt;
  return std::make_pair(*ms, item.substr(colon + 1));
}

// Appends one entry for each item in written order and stops at the first bad one. Entries stored
// before that stay in `settings`, so the caller must discard it on false.
bool applyKeys(std::string_view value, Settings& settings) {
  for (std::string_view item : items(value)) {
    const auto timed = timedItem(item);
    if (!timed) return false;
    const auto codes = keyCodesByName(timed->second);
    if (!codes) return false;
    settings.keys.push_back({timed->first, *codes});
  }
  return true;
}

// Builds the switch bits from names such as "a1+b2". Pressed bits are gathered as ones and then
// cleared from 240, where all four buttons are up: 16 + 128 = 144, and 240 without those bits is
// 96.
std::optional<std::uint16_t> switchValue(std::string_view buttons) {
  constexpr std::array<std::pair<std::string_view, std::uint16_t>, 4> kButtonBits{
      {{"a1", 16}, {"a2", 32}, {"b1", 64}, {"b2", 128}}};
  std::uint16_t pressed = 0;
  for (std::string_view name : split(buttons, '+')) {
    const auto* found = std::find_if(kButtonBits.begin(), kButtonBits.end(),
                                     [&](const auto& b) { return sameName(name, b.first); });
    // A repeated button is refused like an unknown one. So is the empty name that a leading,
    // trailing or doubled + leaves.
    if (found == kButtonBits.end() || (pressed & found->second) != 0) return std::nullopt;
    pressed = static_cast<std::uint16_t>(pressed | found->second);
  }
  return static_cast<std::uint16_t>(240 & ~pressed);
}

bool applyJoystick(std::string_view value, Settings& settings) {
  for (std::string_view item : items(value)) {
    const auto timed = timedItem(item);
    if (!timed) return false;
    const auto fields = split(timed->second, ',');
    // The fifth field is optional, but a trailing comma still makes one: "0:1,2,3,4," has five
    // fields and is refused in switchValue for its empty name.
    if (fields.size() != 4 && fields.size() != 5) return false;
    std::array<std::uint16_t, 4> axes{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto axis = wholeNumber(fields[i], 0, 400);
      if (!axis) return false;
      axes[i] = static_cast<std::uint16_t>(*axis);
    }
    // Without a buttons field all four switches read as released.
    std::uint16_t switches = 240;
    if (fields.size() == 5) {
      const auto pressed = switchValue(fields[4]);
      if (!pressed) return false;
      switches = *pressed;
    }
    settings.joystick.push_back({timed->first, axes[0], axes[1], axes[2], axes[3], switches});
  }
  return true;
}

bool endsWithPng(std::string_view file) {
  // A bare ".png" has no name before the suffix and is refused; the check also keeps the
  // subtraction below from wrapping on shorter text.
  if (file.size() <= 4) return false;
  std::string suffix(file.substr(file.size() - 4));
  // Lower-cases a copy for the comparison only, so "A.PNG" is accepted and its name is stored as
  // typed.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return suffix == ".png";
}

bool applyScreenshots(std::string_view value, Settings& settings) {
  for (std::string_view item : items(value)) {
    // timedItem does not serve here, since the part before the colon may be the word exit instead
    // of a number.
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view when = item.substr(0, colon);
    const std::string_view file = item.substr(colon + 1);
    if (!endsWithPng(file)) return false;
    if (sameName(when, "exit")) {
      // The time 0 puts these entries at the front when the list is sorted, so a reader of the
      // list has to look at atExit before ms.
      settings.screenshots.push_back({0, true, std::string(file)});
      continue;
    }
    const auto ms = wholeNumber(when, 0, kLatestItemMs);
    if (!ms) return false;
    settings.screenshots.push_back({*ms, false, std::string(file)});
  }
  return true;
}

bool applyAdapter(std::string_view value, Settings& settings) {
  const auto* found = std::find_if(kAdapterNames.begin(), kAdapterNames.end(),
                                   [&](const AdapterName& a) { return sameName(value, a.name); });
  if (found == kAdapterNames.end()) return false;
  settings.adapter = found->adapter;
  return true;
}

bool applyVideo(std::string_view value, Settings& settings) {
  if (sameName(value, "window")) {
    settings.video = Video::Window;
  } else if (sameName(value, "headless")) {
    settings.video = Video::Headless;
  } else {
    return false;
  }
  return true;
}

bool applyClock(std::string_view value, Settings& settings) {
  if (value == "real") {
    settings.clock = Clock::Real;
  } else if (value == "virtual") {
    settings.clock = Clock::Virtual;
  } else {
    return false;
  }
  return true;
}

bool applySpeed(std::string_view value, Settings& settings) {
  // The upper bound also guarantees that the narrowing to int below loses nothing.
  const auto speed = wholeNumber(value, 1, 100000);
  if (speed) settings.speed = static_cast<int>(*speed);
  return speed.has_value();
}

bool applyHeap(std::string_view value, Settings& settings) {
  const auto bytes = wholeNumber(value, 65536, 2147483647);
  if (bytes) settings.heapBytes = *bytes;
  return bytes.has_value();
}

bool applyDebug(std::string_view value, Settings& settings) {
  if (value != "0" && value != "1") return false;
  settings.debug = value == "1";
  return true;
}

bool applyLimit(std::string_view value, Settings& settings) {
  // Zero is refused, so it cannot be used to mean a run without a limit.
  const auto ms = wholeNumber(value, 1, kLatestItemMs);
  if (ms) settings.limitMs = *ms;
  return ms.has_value();
}

// Four device axis numbers, AX,AY,BX,BY; SDL numbers a device's axes from 0 and no device
// has more than a few dozen.
bool applyStickAxes(std::string_view value, Settings& settings) {
  const std::vector<std::string_view> numbers = split(value, ',');
  if (numbers.size() != 4) return false;
  int axes[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto axis = wholeNumber(numbers[i], 0, 255);
    if (!axis) return false;
    axes[i] = static_cast<int>(*axis);
  }
  // Stored only once all four numbers have passed. The same number may appear twice: "0,0,1,1" is
  // accepted.
  settings.stickAxes = StickAxes{axes[0], axes[1], axes[2], axes[3]};
  return true;
}

// The order of the rows decides which bad value is reported when several are wrong. defaultText
// only describes a default: the value in force comes from the member initialisers of Settings, so
// a change to one needs the same change to the other.
constexpr std::array kDeclarations{
    SettingDeclaration{
        "NORVANE_ADAPTER", "vga",
        "vga, ega or herc (the adapters the program runs on); also cga, mcga, ega64, egamono, "
        "ibm8514, att400, pc3270 or none, a PC the program refuses",
        "vga (640 x 480), ega (640 x 350), herc (720 x 348); a PC with cga, mcga, ega64, "
        "egamono, ibm8514, att400, pc3270 or none is refused by the program",
        applyAdapter},
    SettingDeclaration{"NORVANE_VIDEO", "window", "window or headless", "window, headless",
                       applyVideo},
    SettingDeclaration{"NORVANE_CLOCK", "real", "real or virtual",
                       "real, virtual: machine time moves only as the program lets it pass, as "
                       "in a headless run, while the window or page still shows it (for tests)",
                       applyClock},
    SettingDeclaration{"NORVANE_SPEED", "100", "passes per second, a whole number 1 to 100000",
                       "main-loop passes per second, 1 to 100000", applySpeed},
    SettingDeclaration{
        "NORVANE_KEYS", "none",
        "items MS:KEY separated by spaces, MS a whole number of milliseconds, KEY one of ENTER, "
        "ESC, SPACE, TAB, BACKSPACE, F1-F12, UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, "
        "DEL, KP0-KP9, KP+, KP-, KP., KPENTER or one printable character",
        "keys typed by machine time: items MS:KEY", applyKeys},
    SettingDeclaration{
        "NORVANE_JOYSTICK", "no joystick",
        "items MS:AX,AY,BX,BY[,BUTTONS] separated by spaces, MS a whole number of milliseconds, "
        "each axis 0 to 400, BUTTONS the pressed ones of a1, a2, b1, b2 joined by +",
        "joystick readings from machine time on: items MS:AX,AY,BX,BY[,BUTTONS]", applyJoystick},
    SettingDeclaration{
        "NORVANE_SCREENSHOTS", "none",
        "items MS:FILE.png or exit:FILE.png separated by spaces, MS a whole number of milliseconds",
        "screenshots: items MS:FILE.png or exit:FILE.png", applyScreenshots},
    SettingDeclaration{"NORVANE_HEAP", "16777216", "bytes, a whole number 65536 to 2147483647",
                       "heap size in bytes, 65536 to 2147483647 (the flight recorder lives there)",
                       applyHeap},
    SettingDeclaration{
        "NORVANE_LIMIT", "3600000", "milliseconds, a whole number 1 to 1000000000000",
        "headless or on the virtual clock only: machine time in ms after which the run is cut "
        "off (exit code 3)",
        applyLimit},
    SettingDeclaration{"NORVANE_STICK_AXES", "0,1,2,3", "four axis numbers 0 to 255, AX,AY,BX,BY",
                       "window only: AX,AY,BX,BY, the device axes read as joystick A's x and y "
                       "and joystick B's x and y (the yoke's lever) on a device that is not a "
                       "gamepad",
                       applyStickAxes},
    SettingDeclaration{"NORVANE_DEBUG", "0", "0 or 1",
                       "1 shows the messages of the libraries underneath, such as SDL's",
                       applyDebug},
};

// Works for any item with an `ms` member. The sort has to be stable: times 5, 2, 5 written as B,
// A, C come out as A, B, C, where a plain sort could swap B and C.
template <typename Item>
void sortByTime(std::vector<Item>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Item& a, const Item& b) { return a.ms < b.ms; });
}

}  // namespace

// The span stays valid for the whole run, as the table has static storage.
std::span<const SettingDeclaration> settingDeclarations() {
  return kDeclarations;
}

Settings parseSettings(const EnvironmentLookup& lookup) {
  Settings settings;
  for (const SettingDeclaration& setting : kDeclarations) {
    // A string_view need not end in a zero byte, hence the temporary string. It is gone after this
    // statement, so `lookup` must not return a pointer into its argument.
    const char* value = lookup(std::string(setting.name).c_str());
    // An empty variable counts as not set.
    if (value == nullptr || *value == '\0') continue;
    // A refused value may have left some of its items in `settings`; the throw below drops the
    // whole object, so no caller sees a half-read list.
    if (!setting.apply(value, settings)) {
      std::ostringstream line;
      // The value as typed, made printable and cut to fit the one line of the message.
      line << setting.name << "=\"" << printable(value)
           << "\" is not accepted: " << setting.accepted;
      throw SettingsError(line.str());
    }
  }
  sortByTime(settings.keys);
  sortByTime(settings.joystick);
  sortByTime(settings.screenshots);
  return settings;
}

}  // namespace norvane
