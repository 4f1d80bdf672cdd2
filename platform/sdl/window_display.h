// The window the framebuffer is shown in.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <array>
#include <cstdint>

#include "../framebuffer.h"
#include "../settings.h"

namespace norvane {

class WindowDisplay {
 public:
  // Makes the window, still hidden; throws DisplayUnavailable when it cannot.
  WindowDisplay();
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Shows frames of this size in the adapter's colours, in a window sized to fit the desktop.
  void show(int frameWidth, int frameHeight, Adapter adapter);
  void hide();
  bool shown() const { return shown_; }

  void present(const Framebuffer& frame);
  void toggleFullScreen();

 private:
  void makeTexture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::array<std::uint32_t, 16> colours_{};  // ARGB for each colour number
  bool shown_ = false;
};

}  // namespace norvane
