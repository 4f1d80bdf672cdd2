// What differs between showing the machine in a window, in a browser page and running it
// headless: the clock, the display, the real keyboard, the real joystick and where files stay.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "files.h"
#include "framebuffer.h"
#include "settings.h"

namespace norvane {

// Keys waiting to be read. Never drops a key.
using KeyBuffer = std::deque<std::uint8_t>;

struct JoystickReading {
  std::uint16_t ax = 0, ay = 0, bx = 0, by = 0;  // 0..400, about 200 centred
  std::uint16_t switches = 240;                  // bits 4..7, 0 = pressed; 240 none pressed
};

// Thrown out of the machine when the user closes the window: the program ends at once, with
// its closing text.
struct WindowClosed {};

// Thrown when the window backend finds no display to open.
struct DisplayUnavailable {
  std::string reason;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows `frame` (of the adapter's mode size) from now on, until closeDisplay.
  virtual void openDisplay(const Framebuffer& frame, Adapter adapter) = 0;
  virtual void closeDisplay() = 0;

  // True when machine time is real time (the window); false for a virtual clock.
  virtual bool followsRealTime() const = 0;
  // Machine time in microseconds since the machine started.
  virtual std::int64_t nowMicros() = 0;
  // Lets machine time pass until `micros`: the window sleeps, still showing frames and reading
  // events into `keys`; headless only moves its clock. Never goes back in time.
  virtual void waitUntil(std::int64_t micros, KeyBuffer& keys) = 0;
  // How much machine time a due pass may start late and still count for the pace; a program
  // held up for longer is not rushed to catch up. Only a backend that follows real time asks.
  virtual std::int64_t longestLateMicros() const { return 0; }
  // Reads pending events into `keys` without waiting.
  virtual void poll(KeyBuffer& keys) = 0;

  // A real joystick's reading, or nothing when none is plugged in.
  virtual std::optional<JoystickReading> joystick() = 0;
  // Tells the pilot what a calibration took as the centres of joystick A and of the lever
  // (joystick B's y), and from which devices; only a real joystick has anything to tell, so
  // other backends keep quiet.
  virtual void reportStickCentres(std::uint16_t /*ax*/, std::uint16_t /*ay*/,
                                  std::uint16_t /*by*/) {}

  // The program's files: the folder's own files as they are, unless the backend keeps them
  // somewhere that outlives it (the browser's storage).
  virtual std::unique_ptr<FileService> keptFiles(std::unique_ptr<FileService> folder) {
    return folder;
  }
  // Where the kept files are, for the user, when a path would mean nothing to them: the browser
  // page's words. Nothing when the files' paths say it.
  virtual std::optional<std::string> keptFilesNote() const { return std::nullopt; }
};

}  // namespace norvane
