// The machine settings: environment variables read once at start, like a PC's hardware set-up.
// Every value is checked strictly; a bad one is reported and nothing runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"
#include "stick_axes.h"

namespace norvane {

enum class Adapter { Vga, Ega, Hercules, Cga, Mcga, Ega64, EgaMono, Ibm8514, Att400, Pc3270, None };
enum class Video { Window, Headless };
// Real: machine time is the host's time. Virtual: machine time moves only as the program asks,
// as in a headless run, while the display and the real keys still work (the page's tests).
enum class Clock { Real, Virtual };

struct ScriptedKey {
  std::int64_t ms = 0;
  KeyCodes codes;  // one or two codes: an extended key is 0 and its scan code
  bool operator==(const ScriptedKey&) const = default;
};

struct ScriptedJoystick {
  std::int64_t ms = 0;
  std::uint16_t ax = 0, ay = 0, bx = 0, by = 0;
  std::uint16_t switches = 240;  // bits 4..7, 0 = pressed
  bool operator==(const ScriptedJoystick&) const = default;
};

struct ScriptedScreenshot {
  std::int64_t ms = 0;  // ignored when atExit
  bool atExit = false;
  std::string file;
  bool operator==(const ScriptedScreenshot&) const = default;
};

struct Settings {
  Adapter adapter = Adapter::Vga;
  Video video = Video::Window;
  Clock clock = Clock::Real;
  int speed = 100;  // main-loop passes per second
  std::vector<ScriptedKey> keys;
  std::vector<ScriptedJoystick> joystick;
  std::vector<ScriptedScreenshot> screenshots;
  std::int64_t heapBytes = 16777216;
  std::int64_t limitMs = 3600000;
  StickAxes stickAxes;  // a device that is not a game controller
  bool debug = false;   // the libraries' own messages are shown
  bool operator==(const Settings&) const = default;
};

// One line naming the variable, the value and what is accepted.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One machine setting, declared once: the README's table of settings and every error line for
// a bad value come from here.
struct SettingDeclaration {
  std::string_view name;
  std::string_view defaultText;  // the README's "Default" column
  std::string_view accepted;     // what the error line for a bad value says is accepted
  std::string_view help;         // the README's "Values" column, without its backticks
  // Stores a set value into the settings; false when the value is not accepted.
  bool (*apply)(std::string_view value, Settings& settings);
};

// Every setting, in the order they are read and documented.
std::span<const SettingDeclaration> settingDeclarations();

using EnvironmentLookup = std::function<const char*(const char* name)>;

// Reads every NORVANE_ variable through `lookup`; throws SettingsError on the first bad one.
// Scripted items come back sorted by time, keeping the written order among equal times.
Settings parseSettings(const EnvironmentLookup& lookup);

}  // namespace norvane
