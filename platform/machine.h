// The machine the program runs on: everything it asks of "the PC". The program calls only this;
// the backend decides whether it is a window or a headless run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/heap.h"
#include "platform/settings.h"
#include "platform/text_screen.h"

namespace norvane {

// Thrown when a headless run reaches NORVANE_LIMIT: the program did not end by itself.
struct MachineLimitReached {
  std::int64_t limitMs;
};

// The graphics drivers a detection can report, with their numbers.
enum class GraphDriver : int {
  Detect = 0,
  Cga = 1,
  Mcga = 2,
  Ega = 3,
  Ega64 = 4,
  EgaMono = 5,
  Ibm8514 = 6,
  HercMono = 7,
  Att400 = 8,
  Vga = 9,
  Pc3270 = 10,
  NotFound = -2,
};

class Machine {
 public:
  Machine(Settings settings, std::unique_ptr<Backend> backend, std::unique_ptr<FileService> files,
          std::ostream& textOut, bool textIsTerminal);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const Settings& settings() const { return settings_; }

  // Graphics. Driver and font registration cannot fail here; they exist so the start keeps
  // its steps.
  bool registerDriver(std::string_view name);
  bool registerFont(std::string_view name);
  void detectGraph(GraphDriver& driver, int& mode) const;
  void initGraph(GraphDriver driver, int mode);
  void closeGraph();
  Graphics& graphics() { return graphics_; }

  TextScreen& text() { return text_; }

  // Keyboard.
  bool keyPressed();
  std::uint8_t readKey();  // waits for a key when none is there
  void delay(int ms);

  // Clock: the main loop marks the end of every pass; the machine paces the passes.
  void endPass();
  // The length of one pass at the set speed.
  std::int64_t passMicros() const { return passMicros_; }
  std::int64_t nowMicros();

  // The BIOS joystick: four axes and the switch value.
  JoystickReading readJoystick();
  // After a calibration: the real joystick's centres are told to the pilot; scripted readings
  // need no telling.
  void reportStickCentres(std::uint16_t ax, std::uint16_t ay, std::uint16_t by);

  // Headless, the scripted keys and screenshots whose time never came, in one line for the
  // user; nothing when all were used, or in a window.
  std::optional<std::string> unreachedEvents();

  Heap& heap() { return heap_; }
  FileService& files() { return *files_; }
  // How the user finds the files kept (see Backend::keptFilesNote); nothing when a path does.
  std::optional<std::string> keptFilesNote() const { return backend_->keptFilesNote(); }

 private:
  void advanceTo(std::int64_t micros);
  void applyEventsUpTo(std::int64_t micros);
  void takeScreenshot(const std::string& file);

  Settings settings_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<FileService> files_;
  TextScreen text_;
  Graphics graphics_;
  Heap heap_;
  KeyBuffer keys_;
  std::optional<JoystickReading> scriptedJoystick_;
  std::size_t nextKey_ = 0;
  std::size_t nextJoystick_ = 0;
  std::size_t nextScreenshot_ = 0;
  std::int64_t passMicros_;
  std::int64_t passDue_ = 0;
  bool displayOpen_ = false;
};

// Opens the window backend; only the programs link one, so they hand it in.
using BackendMaker = std::function<std::unique_ptr<Backend>(const Settings&)>;

// The machine of the settings: the window `makeWindow` opens or the headless backend, real
// files (kept in `filesFolder` when given, see makeDiskFiles), standard output. A window that
// cannot open throws DisplayUnavailable (backend.h).
std::unique_ptr<Machine> makeMachine(const Settings& settings, const BackendMaker& makeWindow,
                                     const std::filesystem::path& filesFolder = {});

}  // namespace norvane
