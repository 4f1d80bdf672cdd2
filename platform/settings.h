// The machine settings: environment variables read once at start, like a PC's hardware set-up.
// Every value is checked strictly; a bad one is reported and nothing runs.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "keys.h"

namespace norvane {

enum class Adapter { Vga, Ega, Hercules, Cga, Mcga, Ega64, EgaMono, Ibm8514, Att400, Pc3270, None };
enum class Video { Window, Headless };
// Real: machine time is the host's time. Virtual: machine time moves only as the program asks,
// as in a headless run, while the display and the real keys still work (the page's tests).
enum class Clock { Real, Virtual };

struct ScriptedKey {
  std::int64_t ms = 0;
  KeyCodes codes;  // one or two codes: an extended key is 0 and its scan code
};

struct ScriptedJoystick {
  std::int64_t ms = 0;
  std::uint16_t ax = 0, ay = 0, bx = 0, by = 0;
  std::uint16_t switches = 240;  // bits 4..7, 0 = pressed
};

struct ScriptedScreenshot {
  std::int64_t ms = 0;  // ignored when atExit
  bool atExit = false;
  std::string file;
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
};

// One line naming the variable, the value and what is accepted.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// Reads every NORVANE_ variable through `lookup`; throws SettingsError on the first bad one.
// Scripted items come back sorted by time, keeping the written order among equal times.
Settings parseSettings(const EnvironmentLookup& lookup);

}  // namespace norvane
