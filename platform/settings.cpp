#include "settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

namespace norvane {

namespace {

struct AdapterName {
  std::string_view name;
  Adapter adapter;
};

constexpr std::array kAdapterNames{
    AdapterName{"vga", Adapter::Vga},         AdapterName{"ega", Adapter::Ega},
    AdapterName{"herc", Adapter::Hercules},   AdapterName{"cga", Adapter::Cga},
    AdapterName{"mcga", Adapter::Mcga},       AdapterName{"ega64", Adapter::Ega64},
    AdapterName{"egamono", Adapter::EgaMono}, AdapterName{"ibm8514", Adapter::Ibm8514},
    AdapterName{"att400", Adapter::Att400},   AdapterName{"pc3270", Adapter::Pc3270},
    AdapterName{"none", Adapter::None},
};

[[noreturn]] void refuse(std::string_view variable, std::string_view value,
                         std::string_view accepted) {
  std::ostringstream line;
  line << variable << "=\"" << value << "\" is not accepted: " << accepted;
  throw SettingsError(line.str());
}

// A whole decimal number within [low, high], or nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t low,
                                        std::int64_t high) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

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
    if (i > start) result.push_back(text.substr(start, i - start));
  }
  return result;
}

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
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto ms = wholeNumber(item.substr(0, colon), 0, kLatestItemMs);
  if (!ms) return std::nullopt;
  return std::make_pair(*ms, item.substr(colon + 1));
}

std::vector<ScriptedKey> parseKeys(std::string_view value) {
  constexpr std::string_view kAccepted =
      "items MS:KEY separated by spaces, MS a whole number of milliseconds, KEY one of ENTER, "
      "ESC, SPACE, TAB, BACKSPACE, F1-F12, UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, "
      "DEL, KP0-KP9, KP+, KP-, KP., KPENTER or one printable character";
  std::vector<ScriptedKey> keys;
  for (std::string_view item : items(value)) {
    const auto timed = timedItem(item);
    if (!timed) refuse("NORVANE_KEYS", value, kAccepted);
    const auto codes = keyCodesByName(timed->second);
    if (!codes) refuse("NORVANE_KEYS", value, kAccepted);
    keys.push_back({timed->first, *codes});
  }
  return keys;
}

std::optional<std::uint16_t> switchValue(std::string_view buttons) {
  constexpr std::array<std::pair<std::string_view, std::uint16_t>, 4> kButtonBits{
      {{"a1", 16}, {"a2", 32}, {"b1", 64}, {"b2", 128}}};
  std::uint16_t pressed = 0;
  for (std::string_view name : split(buttons, '+')) {
    const auto* found = std::find_if(kButtonBits.begin(), kButtonBits.end(),
                                     [&](const auto& b) { return b.first == name; });
    if (found == kButtonBits.end() || (pressed & found->second) != 0) return std::nullopt;
    pressed = static_cast<std::uint16_t>(pressed | found->second);
  }
  return static_cast<std::uint16_t>(240 & ~pressed);
}

std::vector<ScriptedJoystick> parseJoystick(std::string_view value) {
  constexpr std::string_view kAccepted =
      "items MS:AX,AY,BX,BY[,BUTTONS] separated by spaces, MS a whole number of milliseconds, "
      "each axis 0 to 400, BUTTONS the pressed ones of a1, a2, b1, b2 joined by +";
  std::vector<ScriptedJoystick> readings;
  for (std::string_view item : items(value)) {
    const auto timed = timedItem(item);
    if (!timed) refuse("NORVANE_JOYSTICK", value, kAccepted);
    const auto fields = split(timed->second, ',');
    if (fields.size() != 4 && fields.size() != 5) refuse("NORVANE_JOYSTICK", value, kAccepted);
    std::array<std::uint16_t, 4> axes{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto axis = wholeNumber(fields[i], 0, 400);
      if (!axis) refuse("NORVANE_JOYSTICK", value, kAccepted);
      axes[i] = static_cast<std::uint16_t>(*axis);
    }
    std::uint16_t switches = 240;
    if (fields.size() == 5) {
      const auto pressed = switchValue(fields[4]);
      if (!pressed) refuse("NORVANE_JOYSTICK", value, kAccepted);
      switches = *pressed;
    }
    readings.push_back({timed->first, axes[0], axes[1], axes[2], axes[3], switches});
  }
  return readings;
}

bool endsWithPng(std::string_view file) {
  if (file.size() <= 4) return false;
  std::string suffix(file.substr(file.size() - 4));
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return suffix == ".png";
}

std::vector<ScriptedScreenshot> parseScreenshots(std::string_view value) {
  constexpr std::string_view kAccepted =
      "items MS:FILE.png or exit:FILE.png separated by spaces, MS a whole number of milliseconds";
  std::vector<ScriptedScreenshot> shots;
  for (std::string_view item : items(value)) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) refuse("NORVANE_SCREENSHOTS", value, kAccepted);
    const std::string_view when = item.substr(0, colon);
    const std::string_view file = item.substr(colon + 1);
    if (!endsWithPng(file)) refuse("NORVANE_SCREENSHOTS", value, kAccepted);
    if (when == "exit") {
      shots.push_back({0, true, std::string(file)});
      continue;
    }
    const auto ms = wholeNumber(when, 0, kLatestItemMs);
    if (!ms) refuse("NORVANE_SCREENSHOTS", value, kAccepted);
    shots.push_back({*ms, false, std::string(file)});
  }
  return shots;
}

template <typename Item>
void sortByTime(std::vector<Item>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Item& a, const Item& b) { return a.ms < b.ms; });
}

}  // namespace

Settings parseSettings(const EnvironmentLookup& lookup) {
  Settings settings;
  // An empty variable counts as not set.
  auto read = [&](const char* name) -> std::optional<std::string_view> {
    const char* value = lookup(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string_view(value);
  };

  if (const auto value = read("NORVANE_ADAPTER")) {
    const auto* found = std::find_if(kAdapterNames.begin(), kAdapterNames.end(),
                                     [&](const AdapterName& a) { return a.name == *value; });
    if (found == kAdapterNames.end()) {
      refuse("NORVANE_ADAPTER", *value,
             "vga, ega, herc, cga, mcga, ega64, egamono, ibm8514, att400, pc3270 or none");
    }
    settings.adapter = found->adapter;
  }
  if (const auto value = read("NORVANE_VIDEO")) {
    if (*value == "window") {
      settings.video = Video::Window;
    } else if (*value == "headless") {
      settings.video = Video::Headless;
    } else {
      refuse("NORVANE_VIDEO", *value, "window or headless");
    }
  }
  if (const auto value = read("NORVANE_CLOCK")) {
    if (*value == "real") {
      settings.clock = Clock::Real;
    } else if (*value == "virtual") {
      settings.clock = Clock::Virtual;
    } else {
      refuse("NORVANE_CLOCK", *value, "real or virtual");
    }
  }
  if (const auto value = read("NORVANE_SPEED")) {
    const auto speed = wholeNumber(*value, 1, 100000);
    if (!speed) refuse("NORVANE_SPEED", *value, "passes per second, a whole number 1 to 100000");
    settings.speed = static_cast<int>(*speed);
  }
  if (const auto value = read("NORVANE_KEYS")) settings.keys = parseKeys(*value);
  if (const auto value = read("NORVANE_JOYSTICK")) settings.joystick = parseJoystick(*value);
  if (const auto value = read("NORVANE_SCREENSHOTS")) {
    settings.screenshots = parseScreenshots(*value);
  }
  if (const auto value = read("NORVANE_HEAP")) {
    const auto bytes = wholeNumber(*value, 65536, 2147483647);
    if (!bytes) refuse("NORVANE_HEAP", *value, "bytes, a whole number 65536 to 2147483647");
    settings.heapBytes = *bytes;
  }
  if (const auto value = read("NORVANE_LIMIT")) {
    const auto ms = wholeNumber(*value, 1, kLatestItemMs);
    if (!ms) refuse("NORVANE_LIMIT", *value, "milliseconds, a whole number 1 to 1000000000000");
    settings.limitMs = *ms;
  }
  sortByTime(settings.keys);
  sortByTime(settings.joystick);
  sortByTime(settings.screenshots);
  return settings;
}

}  // namespace norvane
