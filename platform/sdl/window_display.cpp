#include "window_display.h"

#include <SDL.h>

#include <algorithm>

#include "../backend.h"
#include "../png_writer.h"
#include "window_mapping.h"

namespace norvane {

namespace {

// Amber, as on the long-persistence monitors a Hercules card was usually sold with: one colour
// on black, and easier on the eyes through a long practice session than white.
constexpr unsigned kHerculesForeground = 0xFFB000;

constexpr std::uint32_t opaque(unsigned rgb) {
  return 0xFF000000u | rgb;
}

[[noreturn]] void throwUnavailable() {
  throw DisplayUnavailable{SDL_GetError()};
}

}  // namespace

WindowDisplay::WindowDisplay() {
  // The pixels stay hard-edged blocks however far the picture is scaled.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow("Norvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throwUnavailable();
  // No vsync: presenting must never hold up the machine's clock; the frame rate is kept by
  // the backend instead.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    throwUnavailable();
  }
}

WindowDisplay::~WindowDisplay() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowDisplay::show(int frameWidth, int frameHeight, Adapter adapter) {
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const unsigned rgb =
        adapter == Adapter::Hercules ? (i == 0 ? 0 : kHerculesForeground) : kPalette[i];
    colours_[i] = opaque(rgb);
  }
  makeTexture(frameWidth, frameHeight);

  // The window opens at the largest whole scale of the picture the desktop has room for.
  const int pictureH = pictureHeight(frameWidth);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  int scale = 1;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    scale = std::max(1, wholeScale(usable.w, usable.h, frameWidth, pictureH));
  }
  SDL_SetWindowSize(window_, scale * frameWidth, scale * pictureH);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  shown_ = true;
}

void WindowDisplay::hide() {
  SDL_HideWindow(window_);
  shown_ = false;
}

void WindowDisplay::makeTexture(int width, int height) {
  if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) return;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (texture_ == nullptr) throwUnavailable();
  textureWidth_ = width;
  textureHeight_ = height;
}

// The frame goes into a texture of its own size, colour number by colour number, and the
// renderer stretches that texture onto a rectangle worked out here: a whole multiple of the
// frame's width and 4:3 tall, centred. Computing the rectangle ourselves, rather than leaving
// it to SDL_RenderSetLogicalSize, is what lets EGA and Hercules pixels be drawn taller than
// wide while the width stays an exact multiple.
void WindowDisplay::present(const Framebuffer& frame) {
  makeTexture(frame.width, frame.height);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < frame.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < frame.width; ++x)
        row[x] = colours_[frame.at(x, y) & 15];
    }
    SDL_UnlockTexture(texture_);
  }

  int outputW = 0;
  int outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const PictureRect picture = pictureRect(outputW, outputH, frame.width);
  const SDL_Rect target{picture.x, picture.y, picture.w, picture.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace norvane
