#include "window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "joysticks.h"
#include "platform/png_writer.h"
#include "window_display.h"
#include "window_mapping.h"

namespace norvane {

namespace {

constexpr std::int64_t kFrameMicros = 1000000 / 60;
// Sleeping in slices keeps the window's events answered while time passes, at least as often
// as frames could be shown; keys wait in SDL's queue meanwhile, so none is lost.
constexpr std::int64_t kSleepSliceMicros = kFrameMicros;

// SDL's video and events for as long as the backend lives.
class SdlVideo {
 public:
  SdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw DisplayUnavailable{SDL_GetError()};
    }
    // Finding no screen, SDL falls back to a driver that draws into memory only; that is no
    // display, unless it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
    if (drawsNowhere && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
      SDL_Quit();
      throw DisplayUnavailable{"no screen found, only SDL's " + driver + " video driver"};
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const StickAxes& stickAxes)
      : joysticks_(stickAxes), start_(std::chrono::steady_clock::now()) {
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

  std::int64_t nowMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    for (;;) {
      poll(keys);
      const std::int64_t now = nowMicros();
      if (now >= micros) return;
      std::int64_t slice = std::min(micros - now, kSleepSliceMicros);
      // A frame drawn too soon after the last one is shown when the wait ends, and only a wait
      // that goes on for longer than a frame more is broken for it: at the default pace every
      // other pass is shown, each after the same number of passes, with no extra wake-up.
      const std::int64_t frameDue = lastPresent_ + kFrameMicros;
      if (framePending_ && micros - frameDue > kFrameMicros) {
        slice = std::min(slice, frameDue - now);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::max<std::int64_t>(slice, 0)));
    }
  }

  void poll(KeyBuffer& keys) override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      handle(event, keys);
    presentWhenDue();
  }

  std::optional<JoystickReading> joystick() override { return joysticks_.reading(); }
  void reportStickCentres(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) override {
    joysticks_.reportCalibration(ax, ay, by);
  }

 private:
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
    switch (hostAction(event.keysym)) {
      case HostAction::None:
        keyTranslator_.keyDown(event.keysym, keys);
        break;
      // A held host key acts once.
      case HostAction::ToggleFullScreen:
        if (event.repeat == 0) display_.toggleFullScreen();
        break;
      case HostAction::Screenshot:
        if (event.repeat == 0) saveScreenshot();
        break;
    }
  }

  void saveScreenshot() {
    if (frame_ == nullptr) return;
    const std::filesystem::path path = nextScreenshotPath(std::filesystem::current_path());
    if (!writePalettePng(path.string(), *frame_)) {
      std::cerr << "norvane: cannot write the screenshot " << path.string() << '\n';
    }
  }

  // The program may have drawn since the last call; what it drew is shown now, or at the next
  // frame time when one was shown too recently.
  void presentWhenDue() {
    framePending_ = false;
    if (!display_.shown()) return;
    framePending_ = nowMicros() - lastPresent_ < kFrameMicros;
    if (!framePending_) present();
  }

  void present() {
    display_.present(*frame_);
    lastPresent_ = nowMicros();
  }

  SdlVideo video_;
  WindowDisplay display_;
  Joysticks joysticks_;
  KeyTranslator keyTranslator_;
  const std::chrono::steady_clock::time_point start_;
  const Framebuffer* frame_ = nullptr;
  std::int64_t lastPresent_ = 0;
  bool framePending_ = false;  // drawn frames may be waiting for the next frame time
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const Settings& settings) {
  return std::make_unique<WindowBackend>(settings.stickAxes);
}

}  // namespace norvane
