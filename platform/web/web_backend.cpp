#include "web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/monitor_colours.h"
#include "platform/png_encoder.h"
#include "web_files.h"

// The page's side lives in web_glue.js; these calls are the whole of what crosses over.
// clang-format off
EM_JS(void, norvane_open_canvas, (int width, int height, const std::uint32_t* colours), {
  Module.norvane.openCanvas(width, height, HEAPU32.slice(colours >> 2, (colours >> 2) + 16));
});
EM_JS(void, norvane_draw_area,
      (const std::uint32_t* rgba, int width, int height, int left, int right, int top, int bottom), {
  Module.norvane.drawArea(rgba, width, height, left, right, top, bottom);
});
EM_JS(void, norvane_close_canvas, (), { Module.norvane.closeCanvas(); });
EM_JS(void, norvane_machine_started, (double at), { Module.norvane.machineStartedAt = at; });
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
EM_ASYNC_JS(void, norvane_next_animation_frames, (int frames), {
  for (let i = 0; i < frames; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
});
// clang-format on

namespace norvane {

namespace {

constexpr std::int64_t kFrameMicros = 1000000 / 60;
// A pass due within half a frame runs at this animation frame rather than the next, so that the
// passes and the picture both come from one wake-up a frame, and no pass is lost to rounding.
constexpr std::int64_t kEarlyMicros = kFrameMicros / 2;
// The picture goes to the canvas at most 30 times a second (the window shows 25): every frame
// the browser composites a changed canvas costs it more than the program's passes and drawing.
// A present due within half a frame counts as due, so that a 60 Hz display presents every
// other frame.
constexpr std::int64_t kPresentMicros = 1000000 / 30;
// A program waiting for its next pass sleeps two animation frames at a time and then runs the
// passes that came due meanwhile one after the other: half the wake-ups, the same passes.
constexpr int kFramesAWake = 2;
constexpr std::int64_t kLongestLateMicros = 2 * kFramesAWake * kFrameMicros;

class WebBackend final : public Backend {
 public:
  WebBackend() : start_(emscripten_get_now()) { norvane_machine_started(start_); }

  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    shownPixels_.clear();
    // The canvas's pixels as RGBA bytes in memory, so that the page takes them as they are.
    for (int i = 0; i < 16; ++i) {
      const unsigned rgb = shownColour(adapter, i);
      colours_[static_cast<std::size_t>(i)] =
          0xFF000000U | ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
    }
    rgba_.assign(frame.pixels.size(), colours_[0]);
    // The canvas starts black, as the frame does: the first present sends the first picture.
    norvane_open_canvas(frame.width, frame.height, colours_.data());
  }

  // The last picture stays on the canvas, as the screen the program closed on.
  void closeDisplay() override {
    present();
    norvane_close_canvas();
    frame_ = nullptr;
  }

  bool followsRealTime() const override { return true; }
  std::int64_t longestLateMicros() const override { return kLongestLateMicros; }

  // A pass let run up to half a frame early counts as on time: the clock never reads before a
  // time already waited for.
  std::int64_t nowMicros() override { return std::max(realMicros(), reached_); }

  void waitUntil(std::int64_t micros, KeyBuffer& keys) override {
    for (;;) {
      poll(keys);
      if (realMicros() + kEarlyMicros >= micros) break;
      nextFrame(keys, kFramesAWake);
    }
    reached_ = std::max(reached_, micros);
  }

  // Besides reading the keys, gives the browser its frame when the program has kept it for a
  // whole one, so that a program that never waits (a virtual clock) still shows its picture.
  void poll(KeyBuffer& keys) override {
    if (norvane_page_closed() != 0) throw WindowClosed{};
    takeInput(keys);
    if (realMicros() - lastFrame_ >= kFrameMicros) nextFrame(keys, 1);
  }

  std::optional<JoystickReading> joystick() override {
    unsigned short values[5];
    if (norvane_read_gamepad(values) == 0) return std::nullopt;
    return JoystickReading{values[0], values[1], values[2], values[3], values[4]};
  }

  std::unique_ptr<FileService> keptFiles(std::unique_ptr<FileService> folder) override {
    return keepInBrowserStorage(std::move(folder));
  }

  std::optional<std::string> keptFilesNote() const override {
    return "saved to the browser; download from the page";
  }

 private:
  std::int64_t realMicros() const {
    return static_cast<std::int64_t>((emscripten_get_now() - start_) * 1000.0);
  }

  // What the program drew so far goes to the canvas when a present is due, which the browser
  // shows at its coming frame; the program goes on from the callback `frames` frames on.
  void nextFrame(KeyBuffer& keys, int frames) {
    if (realMicros() - lastPresent_ + kEarlyMicros >= kPresentMicros) {
      present();
      lastPresent_ = realMicros();
    }
    norvane_next_animation_frames(frames);
    lastFrame_ = realMicros();
    if (norvane_page_closed() != 0) throw WindowClosed{};
    takeInput(keys);
  }

  // The keys typed since the last look, and the screenshot Ctrl+F5 asked for meanwhile.
  void takeInput(KeyBuffer& keys) {
    for (int code = norvane_next_key(); code >= 0; code = norvane_next_key())
      keys.push_back(static_cast<std::uint8_t>(code));
    if (norvane_screenshot_wanted() != 0 && frame_ != nullptr) {
      const std::string png = encodePalettePng(*frame_);
      norvane_download_png(png.data(), static_cast<int>(png.size()));
    }
  }

  // Sends what changed since the last present, as boxes of consecutive changed rows, each as
  // wide as its changes; an unchanged frame costs one comparison.
  void present() {
    if (frame_ == nullptr) return;
    const std::vector<std::uint8_t>& pixels = frame_->pixels;
    const int width = frame_->width;
    if (shownPixels_.size() != pixels.size()) {
      shownPixels_ = pixels;
      for (std::size_t at = 0; at < pixels.size(); ++at)
        rgba_[at] = colours_[pixels[at] & 15U];
      norvane_draw_area(rgba_.data(), width, frame_->height, 0, width, 0, frame_->height);
      return;
    }
    if (std::memcmp(shownPixels_.data(), pixels.data(), pixels.size()) == 0) return;
    int boxTop = -1;
    int boxLeft = width;
    int boxRight = 0;
    for (int y = 0; y <= frame_->height; ++y) {
      const auto changed = y < frame_->height ? changedColumns(y) : std::nullopt;
      if (changed) {
        if (boxTop < 0) boxTop = y;
        boxLeft = std::min(boxLeft, changed->first);
        boxRight = std::max(boxRight, changed->second);
      } else if (boxTop >= 0) {
        norvane_draw_area(rgba_.data(), width, frame_->height, boxLeft, boxRight, boxTop, y);
        boxTop = -1;
        boxLeft = width;
        boxRight = 0;
      }
    }
  }

  // The columns [first, second) of row `y` that changed, copied to what is shown; nothing when
  // the row is unchanged.
  std::optional<std::pair<int, int>> changedColumns(int y) {
    const std::size_t width = static_cast<std::size_t>(frame_->width);
    const std::uint8_t* now = frame_->pixels.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* shown = shownPixels_.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(now, shown, width) == 0) return std::nullopt;
    std::size_t left = 0;
    while (now[left] == shown[left])
      ++left;
    std::size_t right = width;
    while (now[right - 1] == shown[right - 1])
      --right;
    std::copy(now + left, now + right, shown + left);
    std::uint32_t* rgba = rgba_.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = left; x < right; ++x)
      rgba[x] = colours_[now[x] & 15U];
    return std::make_pair(static_cast<int>(left), static_cast<int>(right));
  }

  const double start_;
  const Framebuffer* frame_ = nullptr;
  std::vector<std::uint8_t> shownPixels_;
  std::array<std::uint32_t, 16> colours_{};  // RGBA bytes of each colour number
  std::vector<std::uint32_t> rgba_;          // what the canvas shows
  std::int64_t reached_ = 0;
  std::int64_t lastFrame_ = 0;
  std::int64_t lastPresent_ = -kPresentMicros;  // the first picture goes at once
};

}  // namespace

std::unique_ptr<Backend> makeWebBackend(const Settings&) {
  return std::make_unique<WebBackend>();
}

int endInPage(int exitCode) {
  norvane_end_in_page(exitCode);
  return exitCode;
}

}  // namespace norvane
