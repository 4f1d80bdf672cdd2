#include "web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/palette.h"
#include "platform/png_encoder.h"
#include "web_files.h"

// The page's side lives in web_glue.js; these calls are the whole of what crosses over.
// clang-format off
EM_JS(void, norvane_open_canvas, (int width, int height, const unsigned* colours), {
  Module.norvane.openCanvas(width, height, HEAPU32.slice(colours >> 2, (colours >> 2) + 16));
});
EM_JS(void, norvane_draw_rows, (const unsigned char* pixels, int width, int top, int bottom), {
  Module.norvane.drawRows(HEAPU8, pixels, width, top, bottom);
});
EM_JS(void, norvane_close_canvas, (), { Module.norvane.closeCanvas(); });
EM_JS(int, norvane_next_key, (), { return Module.norvane.nextKey(); });
EM_JS(int, norvane_screenshot_wanted, (), { return Module.norvane.takeScreenshotRequest() ? 1 : 0; });
EM_JS(void, norvane_download_png, (const char* bytes, int length), {
  Module.norvane.downloadPng(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, norvane_page_closed, (), { return Module.norvane.closed ? 1 : 0; });
EM_JS(int, norvane_read_gamepad, (unsigned short* reading), {
  const values = Module.norvane.gamepadReading();
  if (!values) return 0;
  for (let i = 0; i < 5; ++i) HEAPU16[(reading >> 1) + i] = values[i];
  return 1;
});
EM_ASYNC_JS(void, norvane_end_in_page, (int exitCode), {
  await Module.norvane.writeBack();
  Module.norvane.ended(exitCode);
});
EM_ASYNC_JS(void, norvane_next_animation_frame, (), {
  await new Promise((resolve) => requestAnimationFrame(resolve));
});
// clang-format on

namespace norvane {

namespace {

constexpr std::int64_t kFrameMicros = 1000000 / 60;
// A pass due within half a frame runs at this animation frame rather than the next, so that the
// passes and the picture both come from one wake-up a frame, and no pass is lost to rounding.
constexpr std::int64_t kEarlyMicros = kFrameMicros / 2;

class WebBackend final : public Backend {
 public:
  WebBackend() : start_(emscripten_get_now()) {}

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    shownPixels_.clear();
    std::array<unsigned, 16> colours{};
    for (int i = 0; i < 16; ++i)
      colours[static_cast<std::size_t>(i)] = shownColour(adapter, i);
    norvane_open_canvas(frame.width, frame.height, colours.data());
    present();
  }

  // The last picture stays on the canvas, as the screen the program closed on.
  void closeDisplay() override {
    present();
    norvane_close_canvas();
    frame_ = nullptr;
  }

  bool followsRealTime() const override { return true; }

  // A pass let run up to half a frame early counts as on time: the clock never reads before a
  // time already waited for.
  std::int64_t nowMicros() override { return std::max(realMicros(), reached_); }

  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    for (;;) {
      poll(keys);
      if (realMicros() + kEarlyMicros >= micros) break;
      nextFrame(keys);
    }
    reached_ = std::max(reached_, micros);
  }

  // Besides reading the keys, gives the browser its frame when the program has kept it for a
  // whole one, so that a program that never waits (a virtual clock) still shows its picture.
  void poll(KeyBuffer& keys) override {
    if (norvane_page_closed() != 0) throw WindowClosed{};
    takeKeys(keys);
    if (realMicros() - lastFrame_ >= kFrameMicros) nextFrame(keys);
  }

  std::optional<JoystickReading> joystick() override {
    unsigned short values[5];
    if (norvane_read_gamepad(values) == 0) return std::nullopt;
    return JoystickReading{values[0], values[1], values[2], values[3], values[4]};
  }

  std::unique_ptr<FileService> keptFiles(std::unique_ptr<FileService> folder) override {
    return keepInBrowserStorage(std::move(folder));
  }

 private:
  std::int64_t realMicros() const {
    return static_cast<std::int64_t>((emscripten_get_now() - start_) * 1000.0);
  }

  void nextFrame(KeyBuffer& keys) {
    norvane_next_animation_frame();
    lastFrame_ = realMicros();
    if (norvane_page_closed() != 0) throw WindowClosed{};
    takeKeys(keys);
    present();
  }

  void takeKeys(KeyBuffer& keys) {
    for (int code = norvane_next_key(); code >= 0; code = norvane_next_key())
      keys.push_back(static_cast<std::uint8_t>(code));
    if (norvane_screenshot_wanted() != 0 && frame_ != nullptr) {
      const std::string png = encodePalettePng(*frame_);
      norvane_download_png(png.data(), static_cast<int>(png.size()));
    }
  }

  // Sends the band of rows that changed since the last present; an unchanged frame costs one
  // comparison.
  void present() {
    if (frame_ == nullptr) return;
    const std::vector<std::uint8_t>& pixels = frame_->pixels;
    const std::size_t width = static_cast<std::size_t>(frame_->width);
    if (shownPixels_.size() != pixels.size()) {
      shownPixels_ = pixels;
      norvane_draw_rows(pixels.data(), frame_->width, 0, frame_->height);
      return;
    }
    if (std::memcmp(shownPixels_.data(), pixels.data(), pixels.size()) == 0) return;
    int top = 0;
    int bottom = frame_->height;
    auto rowDiffers = [&](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * width;
      return std::memcmp(shownPixels_.data() + at, pixels.data() + at, width) != 0;
    };
    while (!rowDiffers(top))
      ++top;
    while (!rowDiffers(bottom - 1))
      --bottom;
    const std::size_t from = static_cast<std::size_t>(top) * width;
    const std::size_t to = static_cast<std::size_t>(bottom) * width;
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(from),
              pixels.begin() + static_cast<std::ptrdiff_t>(to),
              shownPixels_.begin() + static_cast<std::ptrdiff_t>(from));
    norvane_draw_rows(pixels.data(), frame_->width, top, bottom);
  }

  const double start_;
  const Framebuffer* frame_ = nullptr;
  std::vector<std::uint8_t> shownPixels_;
  std::int64_t reached_ = 0;
  std::int64_t lastFrame_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeWebBackend() {
  return std::make_unique<WebBackend>();
}

int endInPage(int exitCode) {
  norvane_end_in_page(exitCode);
  return exitCode;
}

}  // namespace norvane
