#include "window_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "joysticks.h"
#include "platform/machine_clock.h"
#include "platform/png_writer.h"
#include "window_display.h"
#include "window_mapping.h"

namespace norvane {

namespace {

// The window's frame rate. Each frame costs a wake-up and a round trip to the X server; 25
// frames a second keep the needles and the card moving smoothly, and at the default 100 passes
// a second every frame shows the same four passes more.
constexpr std::int64_t kFrameMicros = 1000000 / 25;
// How long the window title names a screenshot just saved.
constexpr std::int64_t kNoticeMicros = 2000000;
// A long wait ends with the user's first event; this bounds it all the same.
constexpr std::int64_t kLongestWaitMicros = 250000;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// While SDL starts and opens the window and the joysticks, the system libraries it tries
// (Wayland among them) write their own complaints straight to stderr, such as the one about
// XDG_RUNTIME_DIR; they mean nothing to a user of an X display. They are shown only when asked
// for.
class QuietStderr {
 public:
  explicit QuietStderr(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStderr() { end(); }
  void end() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// SDL's video and events for as long as the backend lives, for windows of the class
// `windowClass` (read by SDL as its video starts; one set in the environment stands).
class SdlVideo {
 public:
  explicit SdlVideo(std::string_view windowClass) {
    const std::string wmClass(windowClass);
    setenv("SDL_VIDEO_X11_WMCLASS", wmClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", wmClass.c_str(), 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw DisplayUnavailable{SDL_GetError()};
    }
    // Finding no screen, SDL falls back to a driver that draws into memory only; that is no
    // display, unless it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
    // An empty SDL_VIDEODRIVER asks for nothing, as SDL itself reads it.
    const char* askedFor = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (drawsNowhere && (askedFor == nullptr || *askedFor == '\0')) {
      SDL_Quit();
      throw DisplayUnavailable{"no screen found, only SDL's " + driver + " video driver"};
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// The window's work is done once a frame: the events are read when the machine wakes, the
// passes due since the last frame run back to back, and what they drew is shown before the
// machine sleeps again. Between two frames a pass costs no wake-up of its own.
class WindowBackend final : public Backend {
 public:
  WindowBackend(const Settings& settings, const WindowIdentity& identity)
      : startingQuietly_(!settings.debug),
        video_(identity.windowClass),
        display_(identity.title),
        joysticks_(settings.stickAxes),
        start_(std::chrono::steady_clock::now()),
        programTitle_(identity.title),
        title_(identity.title) {
    startingQuietly_.end();
    // Told only now, so that our own line is not hidden with SDL's start-up noise.
    joysticks_.reportDevicesAtStart();
    SDL_StartTextInput();
  }

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    display_.show(frame.width, adapter);
    present();
  }

  void closeDisplay() override {
    display_.hide();
    frame_ = nullptr;
  }

  bool followsRealTime() const override { return true; }

  std::int64_t nowMicros() override { return clock_.machineAt(realMicros()); }

  // The passes of a frame run together at its start, the last of them up to a frame late; a
  // second frame of slack covers a wake-up that comes late itself.
  std::int64_t longestLateMicros() const override { return clock_.machineSpan(2 * kFrameMicros); }

  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    if (nowMicros() >= micros) {
      poll(keys);
      return;
    }
    present();
    for (;;) {
      sleepUntilWake(micros);
      readEvents(keys);
      if (nowMicros() >= micros) return;
      // Woken for the title, an uncovered window or a host key: the picture is brought up to
      // date, which costs one comparison when nothing changed.
      present();
    }
  }

  // The program asks for keys in every pass; the events are read again only once a frame
  // has gone by, and a program that never waits still has its picture shown at each frame.
  // The passes that run just after a wake-up (the events were read then) leave the picture to
  // the wait that ends them, so that a frame is shown once, not once in the middle and again.
  void poll(KeyBuffer& keys) override {
    const std::int64_t real = realMicros();
    if (real - lastEvents_ < kFrameMicros) return;
    readEvents(keys);
    if (real - lastPresent_ >= kFrameMicros) present();
  }

  std::optional<JoystickReading> joystick() override { return joysticks_.reading(); }
  void reportStickCentres(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) override {
    joysticks_.reportCalibration(ax, ay, by);
  }

 private:
  std::int64_t realMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  // Sleeps until the machine reaches `micros` (or the title's notice is due to go), but wakes
  // no sooner than a frame after the events were last read. A short sleep is kept exactly, for
  // the pace; a long one, and a paused machine's, ends early for the user's events, so that the
  // window answers at once.
  void sleepUntilWake(std::int64_t micros) {
    const std::int64_t real = realMicros();
    std::optional<std::int64_t> due = clock_.realAt(micros);
    if (noticeUntil_ != 0) due = std::min(due.value_or(noticeUntil_), noticeUntil_);
    const std::int64_t wake = due ? std::max(*due, lastEvents_ + kFrameMicros) : kNever;
    if (wake - real <= 2 * kFrameMicros) {
      if (wake > real) std::this_thread::sleep_for(std::chrono::microseconds(wake - real));
      return;
    }
    const std::int64_t waitMicros = std::min(wake - real - kFrameMicros, kLongestWaitMicros);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(waitMicros / 1000));
  }

  void readEvents(KeyBuffer& keys) {
    lastEvents_ = realMicros();
    // One look at the X connection a frame; SDL_PollEvent would look again for every event.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      handle(event, keys);
    if (noticeUntil_ != 0 && realMicros() >= noticeUntil_) {
      noticeUntil_ = 0;
      notice_.clear();
    }
    updateTitle();
  }

  void handle(const SDL_Event& event, KeyBuffer& keys) {
    switch (event.type) {
      case SDL_QUIT:
        throw WindowClosed{};
      case SDL_WINDOWEVENT:
        windowEvent(event.window);
        break;
      case SDL_KEYDOWN:
        keyDown(event.key, keys);
        break;
      case SDL_TEXTINPUT:
        keyTranslator_.textInput(event.text.text, keys);
        break;
      case SDL_JOYDEVICEADDED:
        joysticks_.deviceAdded(event.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        joysticks_.deviceRemoved(event.jdevice.which);
        break;
      default:
        break;
    }
  }

  void windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        throw WindowClosed{};
      // The window's pixels were lost or its picture moved: the next frame draws it all.
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        display_.invalidate();
        break;
      default:
        break;
    }
  }

  void keyDown(const SDL_KeyboardEvent& event, KeyBuffer& keys) {
    const HostAction action = hostAction(event.keysym);
    if (action == HostAction::None) {
      keyTranslator_.keyDown(event.keysym, keys);
      return;
    }
    // A held host key acts once.
    if (event.repeat != 0) return;
    const std::int64_t real = realMicros();
    switch (action) {
      case HostAction::None:
        break;
      case HostAction::ToggleFullScreen:
        display_.toggleFullScreen();
        break;
      case HostAction::Screenshot:
        saveScreenshot();
        break;
      case HostAction::TogglePause:
        clock_.togglePause(real);
        break;
      case HostAction::Slower:
        clock_.slower(real);
        break;
      case HostAction::Faster:
        clock_.faster(real);
        break;
    }
  }

  void saveScreenshot() {
    if (frame_ == nullptr) {
      std::cerr << "norvane: no screenshot: the graphics screen is not open\n";
      return;
    }
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::current_path(noFolder);
    if (noFolder) {
      std::cerr << "norvane: cannot write a screenshot: the current folder is gone ("
                << noFolder.message() << ")\n";
      return;
    }
    const std::filesystem::path path = nextScreenshotPath(folder);
    if (std::string whyNot; !writePalettePng(path.string(), *frame_, whyNot)) {
      std::cerr << "norvane: cannot write the screenshot " << path.string() << ": " << whyNot
                << '\n';
      notice_ = "screenshot failed";
    } else {
      std::cerr << "norvane: screenshot saved as " << path.string() << '\n';
      notice_ = "saved " + path.filename().string();
    }
    noticeUntil_ = std::max<std::int64_t>(realMicros() + kNoticeMicros, 1);
  }

  void updateTitle() {
    std::string title = programTitle_;
    if (!clock_.atSetPace()) title += " - " + clock_.paceText() + "x";
    if (clock_.paused()) title += " - paused";
    if (!notice_.empty()) title += " - " + notice_;
    if (title == title_) return;
    title_ = title;
    display_.setTitle(title);
  }

  void present() {
    lastPresent_ = realMicros();
    if (display_.shown() && frame_ != nullptr) display_.present(*frame_);
  }

  QuietStderr startingQuietly_;  // first, so that it covers the start of all the others
  SdlVideo video_;
  WindowDisplay display_;
  Joysticks joysticks_;
  KeyTranslator keyTranslator_;
  MachineClock clock_;
  const std::chrono::steady_clock::time_point start_;
  const Framebuffer* frame_ = nullptr;
  std::int64_t lastPresent_ = 0;
  std::int64_t lastEvents_ = 0;
  const std::string programTitle_;
  std::string title_;
  std::string notice_;            // what the title tells of the last screenshot
  std::int64_t noticeUntil_ = 0;  // real time the notice goes; 0 when there is none
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const Settings& settings,
                                           const WindowIdentity& identity) {
  return std::make_unique<WindowBackend>(settings, identity);
}

BackendMaker windowBackendMaker(const WindowIdentity& identity) {
  return [identity](const Settings& settings) { return makeWindowBackend(settings, identity); };
}

}  // namespace norvane
