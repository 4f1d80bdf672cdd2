// The window's rules that need no running SDL: what a host key means to the program, how a
// real joystick reads as the PC's, where the picture sits in the window and what a screenshot
// is called.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/backend.h"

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

// A real joystick device's state as SDL reports it.
struct DeviceState {
  std::vector<std::int16_t> axes;
  std::vector<bool> buttons;  // true while pressed
};

// SDL's -32768..32767 as the PC's 0..400, about 200 centred.
std::uint16_t pcAxis(std::int16_t sdlAxis);
// The BIOS switch value: bits 4..7 are A1, A2, B1, B2, each 0 while pressed.
std::uint16_t switchValue(bool a1, bool a2, bool b1, bool b2);
// Joystick A is the first device's first two axes and buttons; joystick B is the second device
// when there is one, else the first device's next two axes and buttons.
JoystickReading joystickReading(const DeviceState& first, const DeviceState* second);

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
