/*
 * Turns host input into what a PC program reads and works out where its picture sits in a window.
 * Key events become bytes in a key buffer, or actions the window keeps for itself; device states
 * become one joystick reading of four axes and a switch value. The message builders follow the
 * same device choice as the reading, so the two must change together. Apart from the pending
 * keypad flag in KeyTranslator, results depend only on the arguments, except that the screenshot
 * name also depends on the files in the folder.
 */
#include "window_mapping.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace norvane {

namespace {

// The keypad is found by its place on the keyboard rather than by its key code: what it means
// changes with NumLock, and the program steers with it as digits either way.
std::optional<std::uint8_t> keypadCode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_0:
      return '0';
    case SDL_SCANCODE_KP_1:
      return '1';
    case SDL_SCANCODE_KP_2:
      return '2';
    case SDL_SCANCODE_KP_3:
      return '3';
    case SDL_SCANCODE_KP_4:
      return '4';
    case SDL_SCANCODE_KP_5:
      return '5';
    case SDL_SCANCODE_KP_6:
      return '6';
    case SDL_SCANCODE_KP_7:
      return '7';
    case SDL_SCANCODE_KP_8:
      return '8';
    case SDL_SCANCODE_KP_9:
      return '9';
    case SDL_SCANCODE_KP_PLUS:
      return '+';
    case SDL_SCANCODE_KP_MINUS:
      return '-';
    case SDL_SCANCODE_KP_PERIOD:
      return '.';
    case SDL_SCANCODE_KP_MULTIPLY:
      return '*';
    case SDL_SCANCODE_KP_DIVIDE:
      return '/';
    // The keypad's Enter has its own key code in SDL, which plainCode doesn't list, so without
    // this case the key would give nothing.
    case SDL_SCANCODE_KP_ENTER:
      return key::kEnter;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> plainCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
      return key::kEnter;
    case SDLK_ESCAPE:
      return key::kEsc;
    case SDLK_BACKSPACE:
      return key::kBackspace;
    case SDLK_TAB:
      return key::kTab;
    default:
      return std::nullopt;
  }
}

// The caller puts key::kExtended before this code. F1 to F10 run in sequence on both sides, so F3
// gives kScanF1 + 2; F11 and F12 have constants of their own.
std::optional<std::uint8_t> extendedScanCode(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return static_cast<std::uint8_t>(key::kScanF1 + (sym - SDLK_F1));
  }
  switch (sym) {
    case SDLK_F11:
      return key::kScanF11;
    case SDLK_F12:
      return key::kScanF12;
    case SDLK_HOME:
      return key::kScanHome;
    case SDLK_UP:
      return key::kScanUp;
    case SDLK_PAGEUP:
      return key::kScanPgUp;
    case SDLK_LEFT:
      return key::kScanLeft;
    case SDLK_RIGHT:
      return key::kScanRight;
    case SDLK_END:
      return key::kScanEnd;
    case SDLK_DOWN:
      return key::kScanDown;
    case SDLK_PAGEDOWN:
      return key::kScanPgDn;
    case SDLK_INSERT:
      return key::kScanIns;
    case SDLK_DELETE:
      return key::kScanDel;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The keypad is tried first, by position, so its 8 gives '8' even when NumLock is off. A key that
// none of the three lookups knows, such as a letter, adds nothing here and is left to textInput.
void KeyTranslator::keyDown(const SDL_Keysym& key, KeyBuffer& keys) {
  // With NumLock off a keypad key may send no text, which leaves the flag set. Clearing it on each
  // key-down keeps it from swallowing the next letter typed.
  keypadEchoPending_ = false;
  if (const auto code = keypadCode(key.scancode)) {
    keys.push_back(*code);
    // Only a keypad key that makes text sends it, and then straight after its key-down.
    keypadEchoPending_ = *code != key::kEnter;
  } else if (const auto plain = plainCode(key.sym)) {
    keys.push_back(*plain);
  } else if (const auto scan = extendedScanCode(key.sym)) {
    keys.push_back(key::kExtended);
    keys.push_back(*scan);
  }
}

void KeyTranslator::textInput(const char* utf8, KeyBuffer& keys) {
  // Keypad 8 has already put '8' in the buffer on its key-down, so the text "8" that follows is
  // dropped whole; otherwise the digit would arrive twice.
  if (keypadEchoPending_) {
    keypadEchoPending_ = false;
    return;
  }
  // The PC's keyboard gives only ASCII; a character beyond it has no code the program reads.
  for (const char* c = utf8; *c != '\0'; ++c) {
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so "é" (0xC3 0xA9) is
    // skipped entirely and never leaves half a character in the buffer.
    const auto byte = static_cast<unsigned char>(*c);
    if (byte >= ' ' && byte < 0x7f) keys.push_back(byte);
  }
}

// Alt with either Enter is tested before Ctrl, so it wins when both are held. Pause works alone,
// while P, F5, F11 and F12 need Ctrl; without it they give None.
HostAction hostAction(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (enter && (key.mod & KMOD_ALT) != 0) return HostAction::ToggleFullScreen;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  if (key.sym == SDLK_PAUSE || (key.sym == SDLK_p && ctrl)) return HostAction::TogglePause;
  if (!ctrl) return HostAction::None;
  switch (key.sym) {
    case SDLK_F5:
      return HostAction::Screenshot;
    case SDLK_F11:
      return HostAction::Slower;
    case SDLK_F12:
      return HostAction::Faster;
    default:
      return HostAction::None;
  }
}

std::uint16_t pcAxis(std::int16_t sdlAxis) {
  constexpr long kSdlSpan = 65535;
  constexpr long kPcSpan = 400;
  // Shifting to 0..65535 first keeps the division on non-negative numbers: -32768 gives 0, 0 gives
  // 32768 * 400 / 65535 = 200, and 32767 gives 400.
  const long fromLowest = static_cast<long>(sdlAxis) + 32768;
  return static_cast<std::uint16_t>(fromLowest * kPcSpan / kSdlSpan);
}

std::uint16_t leverAxis(std::int16_t sdlTrigger) {
  constexpr long kTriggerSpan = 32767;
  constexpr long kPcSpan = 400;
  // A negative trigger value counts as released; unclamped, it would push the result above 400.
  // Half pulled, 16384 gives 400 - 200 = 200.
  const long pulled = std::max<long>(sdlTrigger, 0);
  return static_cast<std::uint16_t>(kPcSpan - pulled * kPcSpan / kTriggerSpan);
}

// With nothing pressed the value is 0xF0, and with only A1 pressed 0xE0. The low four bits stay 0.
std::uint16_t switchValue(bool a1, bool a2, bool b1, bool b2) {
  std::uint16_t value = 0;
  if (!a1) value |= 1u << 4;
  if (!a2) value |= 1u << 5;
  if (!b1) value |= 1u << 6;
  if (!b2) value |= 1u << 7;
  return value;
}

namespace {

// One of the PC's two joysticks: two axes and two buttons.
struct PcStick {
  std::uint16_t x = 0, y = 0;
  bool button1 = false, button2 = false;
};

// A device without the axis reads centred, one without the button reads released.
std::uint16_t axisOf(const DeviceState& device, int index) {
  const bool present = index >= 0 && static_cast<std::size_t>(index) < device.axes.size();
  // The 0 for a missing axis still goes through pcAxis and comes out as 200; a bare 0 would read
  // as a stick held at one end.
  return pcAxis(present ? device.axes[static_cast<std::size_t>(index)] : 0);
}

bool buttonOf(const DeviceState& device, std::size_t index) {
  return index < device.buttons.size() && device.buttons[index];
}

// A gamepad ignores `axes`, since its controls are already known by place.
PcStick firstStickOf(const AnyDeviceState& device, const StickAxes& axes) {
  if (const auto* pad = std::get_if<GamepadState>(&device)) {
    return {pcAxis(pad->leftX), pcAxis(pad->leftY), pad->south, pad->east};
  }
  const auto& raw = std::get<DeviceState>(device);
  return {axisOf(raw, axes.ax), axisOf(raw, axes.ay), buttonOf(raw, 0), buttonOf(raw, 1)};
}

// Only a gamepad's trigger is turned round by leverAxis. Another device's `by` axis goes through
// pcAxis, so its lowest position reads 0.
PcStick secondStickOf(const AnyDeviceState& device, const StickAxes& axes) {
  if (const auto* pad = std::get_if<GamepadState>(&device)) {
    return {pcAxis(pad->rightX), leverAxis(pad->rightTrigger), pad->west, pad->north};
  }
  const auto& raw = std::get<DeviceState>(device);
  return {axisOf(raw, axes.bx), axisOf(raw, axes.by), buttonOf(raw, 2), buttonOf(raw, 3)};
}

// A second device counts as joystick B only when the first has no second stick of its own.
bool bIsSecondDevice(const AnyDeviceState& first, const AnyDeviceState* second) {
  return second != nullptr && !std::holds_alternative<GamepadState>(first);
}

}  // namespace

JoystickReading joystickReading(const AnyDeviceState& first, const AnyDeviceState* second,
                                const StickAxes& axes) {
  // The chosen axes are the first device's; a second device gives its first two.
  const PcStick a = firstStickOf(first, axes);
  // `second` is dereferenced only after bIsSecondDevice has ruled out null. A gamepad in second
  // place gives its left stick and its south and east buttons as B.
  const PcStick b = bIsSecondDevice(first, second) ? firstStickOf(*second, StickAxes{})
                                                   : secondStickOf(first, axes);
  JoystickReading reading;
  reading.ax = a.x;
  reading.ay = a.y;
  reading.bx = b.x;
  reading.by = b.y;
  reading.switches = switchValue(a.button1, a.button2, b.button1, b.button2);
  return reading;
}

namespace {

std::string axesText(int x, int y) {
  return "axes " + std::to_string(x) + " and " + std::to_string(y);
}

std::string axesSetting(const StickAxes& axes) {
  return "NORVANE_STICK_AXES=" + std::to_string(axes.ax) + "," + std::to_string(axes.ay) + "," +
         std::to_string(axes.bx) + "," + std::to_string(axes.by);
}

}  // namespace

std::string deviceName(const char* sdlName) {
  if (sdlName == nullptr || *sdlName == '\0') return "an unnamed device";
  std::string name(sdlName);
  for (char& c : name) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so
    // accented UTF-8 names pass through unchanged.
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';
  }
  return name;
}

// The branches mirror joystickReading. A gamepad in first place returns early, as it supplies both
// joysticks and neither a second device nor the axes setting plays a part.
std::string stickAssignment(const std::vector<DeviceSummary>& devices, const StickAxes& axes) {
  if (devices.empty()) return "norvane: no joystick plugged in; the stick modes read 0";
  const DeviceSummary& first = devices[0];
  std::string line = "norvane: joystick A is " + first.name + ", ";
  if (first.gamepad) {
    return line +
           "left stick (south and east buttons A1, A2); joystick B is its right stick x and right "
           "trigger as the lever (west and north buttons B1, B2), as a gamepad";
  }
  line += axesText(axes.ax, axes.ay) + " (buttons 0 and 1 A1, A2); joystick B is ";
  if (devices.size() == 1) {
    line += "its " + axesText(axes.bx, axes.by) + " (buttons 2 and 3 B1, B2)";
  } else if (devices[1].gamepad) {
    line += devices[1].name + ", left stick (south and east buttons B1, B2)";
  } else {
    line += devices[1].name + ", axes 0 and 1 (buttons 0 and 1 B1, B2)";
  }
  return line + ", by " + axesSetting(axes);
}

std::string calibrationReport(const std::vector<DeviceSummary>& devices, std::uint16_t ax,
                              std::uint16_t ay, std::uint16_t by) {
  if (devices.empty()) {
    return "norvane: calibrated with no joystick plugged in: centres 0, lever 0";
  }
  // The lever is joystick B's y axis, so this repeats the choice in bIsSecondDevice: the second
  // device only when the first is not a gamepad.
  const std::string& leverDevice =
      !devices[0].gamepad && devices.size() > 1 ? devices[1].name : devices[0].name;
  return "norvane: calibrated " + devices[0].name + ": stick centre x " + std::to_string(ax) +
         " y " + std::to_string(ay) + "; lever of " + leverDevice + " at " + std::to_string(by) +
         " is zero thrust";
}

// Both divisions round down and the tighter side decides: a 640x480 picture in 1920x1080 gives
// min(3, 2) = 2. The picture's sides must not be zero.
int wholeScale(int areaW, int areaH, int pictureW, int pictureH) {
  return std::min(areaW / pictureW, areaH / pictureH);
}

int pictureHeight(int frameWidth) {
  return frameWidth * 3 / 4;
}

PictureRect pictureRect(int outputW, int outputH, int frameWidth) {
  const int pictureH = pictureHeight(frameWidth);
  PictureRect rect;
  if (const int scale = wholeScale(outputW, outputH, frameWidth, pictureH); scale > 0) {
    rect.w = scale * frameWidth;
    rect.h = scale * pictureH;
  } else if (outputW * pictureH <= outputH * frameWidth) {
    rect.w = outputW;
    rect.h = outputW * pictureH / frameWidth;
  } else {
    rect.w = outputH * frameWidth / pictureH;
    rect.h = outputH;
  }
  // What is left over is halved: 1280x960 in 1920x1080 lies at 320, 60. An odd pixel goes to the
  // right or the bottom.
  rect.x = (outputW - rect.w) / 2;
  rect.y = (outputH - rect.h) / 2;
  return rect;
}

// The lowest free number is taken, so a gap left by a deleted file is filled again. Nothing is
// created here, so a second call before the file is written returns the same path. After 999 the
// number simply grows to four digits.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder) {
  for (int number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "norvane-%03d.png", number);
    std::filesystem::path path = folder / name;
    if (!std::filesystem::exists(path)) return path;
  }
}

}  // namespace norvane
