// The window the framebuffer is shown in.
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/settings.h"
#include "window_mapping.h"

namespace norvane {

class WindowDisplay {
 public:
  // Makes the window titled `title` and carrying the programs' icon, still hidden; throws
  // DisplayUnavailable when it cannot.
  explicit WindowDisplay(std::string_view title);
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Shows frames this wide in the adapter's colours, in a window sized to fit the desktop.
  void show(int frameWidth, Adapter adapter);
  void hide();
  bool shown() const { return shown_; }

  // Brings the window up to date with `frame`: only the pixels that changed since the last
  // present are drawn and sent, and an unchanged frame costs one comparison.
  void present(const Framebuffer& frame);
  // The window's pixels were lost or moved (uncovered, resized): the next present draws all.
  void invalidate() { wholeWindowDue_ = true; }
  void toggleFullScreen();
  void setTitle(const std::string& title);

 private:
  // Frame columns [left, right) of rows [top, bottom).
  struct FrameArea {
    int left, right, top, bottom;
  };

  void layOut(const SDL_Surface& surface, const Framebuffer& frame);
  static std::vector<int> firstShowing(const std::vector<int>& sources, int sourceSize);
  void storePixel(std::uint8_t* at, std::uint32_t value) const;
  std::uint8_t* windowPixel(SDL_Surface& surface, int windowX, int windowY) const;
  void drawWhole(const Framebuffer& frame, SDL_Surface& surface);
  // Draws frame columns [left, right) of row y as every window pixel that shows them.
  void drawPiece(const Framebuffer& frame, int left, int right, int y, SDL_Surface& surface);
  std::vector<SDL_Rect> drawChanges(const Framebuffer& frame, SDL_Surface& surface);
  // The part of the window an area of the frame covers.
  SDL_Rect windowRect(const FrameArea& area) const;

  SDL_Window* window_ = nullptr;
  std::array<std::uint32_t, 16> colours_{};      // 0xRRGGBB for each colour number
  std::array<std::uint32_t, 16> pixelValues_{};  // the same in the window surface's format
  int bytesPerPixel_ = 4;
  bool shown_ = false;

  // What the window shows: the frame as last presented, where the picture lies, which frame
  // column and row each window pixel of the picture shows, and the first window column and row
  // showing each frame column and row.
  std::vector<std::uint8_t> shownPixels_;
  std::vector<std::uint32_t> shownEdits_;  // the frame's row counts when it was last shown
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  PictureRect picture_;
  std::vector<int> sourceColumn_;
  std::vector<int> sourceRow_;
  std::vector<int> windowColumn_;
  std::vector<int> windowRow_;
  bool wholeWindowDue_ = true;
};

}  // namespace norvane
