// The window's rules that need no running SDL: what a host key means to the program, how a
// real joystick reads as the PC's, where the picture sits in the window and what a screenshot
// is called.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend.h"
#include "platform/stick_axes.h"

namespace norvane {

// Turns SDL keyboard events into the PC's key codes. Printable characters come from text input
// so that Shift and the keyboard layout apply; every other key comes from its key-down.
class KeyTranslator {
 public:
  void keyDown(const SDL_Keysym& key, KeyBuffer& keys);
  void textInput(const char* utf8, KeyBuffer& keys);

 private:
  // A keypad key was just translated on its key-down: the text that NumLock makes it send
  // next is the same key again.
  bool keypadEchoPending_ = false;
};

// Keys the window keeps for itself; the program never sees them.
enum class HostAction { None, ToggleFullScreen, Screenshot, TogglePause, Slower, Faster };
HostAction hostAction(const SDL_Keysym& key);

// A device that SDL does not know as a game controller, with its axes and buttons as numbered
// by the device.
struct DeviceState {
  std::vector<std::int16_t> axes;
  std::vector<bool> buttons;  // true while pressed
};

// A device that SDL knows as a game controller, with its controls named by where they sit.
struct GamepadState {
  std::int16_t leftX = 0, leftY = 0, rightX = 0;
  std::int16_t rightTrigger = 0;  // 0 released, 32767 pulled all the way
  bool south = false, east = false, west = false, north = false;
};

using AnyDeviceState = std::variant<DeviceState, GamepadState>;

// SDL's -32768..32767 as the PC's 0..400, about 200 centred.
std::uint16_t pcAxis(std::int16_t sdlAxis);
// A trigger as a thrust lever: released it reads 400, the lever's back end, where the pilot
// calibrates zero thrust; pulled all the way it reads 0, the lever pushed fully forward.
std::uint16_t leverAxis(std::int16_t sdlTrigger);
// The BIOS switch value: bits 4..7 are A1, A2, B1, B2, each 0 while pressed.
std::uint16_t switchValue(bool a1, bool a2, bool b1, bool b2);
// Joystick A is the first device: a gamepad's left stick with its south and east buttons, or
// another device's axes `axes.ax` and `axes.ay` with its buttons 0 and 1. Joystick B is a
// gamepad's right stick x and right trigger with its west and north buttons; for another device
// it is the second device read as joystick A would be by its first two axes, or else the first
// device's axes `axes.bx` and `axes.by` with its buttons 2 and 3.
JoystickReading joystickReading(const AnyDeviceState& first, const AnyDeviceState* second,
                                const StickAxes& axes);

// A device as the pilot knows it, for the messages that say which control does what.
struct DeviceSummary {
  std::string name;
  bool gamepad = false;
};

// A device's name as SDL gives it, fit for one line of a message: a device may report anything,
// control characters included, or nothing.
std::string deviceName(const char* sdlName);
// One line saying which device is joystick A and which is joystick B, and by which controls.
std::string stickAssignment(const std::vector<DeviceSummary>& devices, const StickAxes& axes);
// One line saying what J, Y or C took as the centres, and from which devices.
std::string calibrationReport(const std::vector<DeviceSummary>& devices, std::uint16_t ax,
                              std::uint16_t ay, std::uint16_t by);

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The largest whole number of times a picture fits an area; 0 when it does not fit once.
int wholeScale(int areaW, int areaH, int pictureW, int pictureH);
// The 4:3 picture of a frame `frameWidth` pixels wide: every adapter drove a 4:3 monitor, so
// the frame's height only decides how tall each of its pixels is drawn.
int pictureHeight(int frameWidth);
// Where the picture goes in an output of the given size: as large as it fits at a whole scale
// of the frame's width, centred on black bars; smaller than one scale, it shrinks to fit.
PictureRect pictureRect(int outputW, int outputH, int frameWidth);

// The first of norvane-001.png, norvane-002.png, ... not yet in `folder`.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder);

}  // namespace norvane
