#include "window_display.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/monitor_colours.h"
#include "window_icon.h"

namespace norvane {

namespace {

constexpr std::uint32_t opaque(unsigned rgb) {
  return 0xFF000000u | rgb;
}

[[noreturn]] void throwUnavailable() {
  throw DisplayUnavailable{SDL_GetError()};
}

// Nearest-neighbour sampling: the source pixel under the middle of each of `outputSize` output
// pixels spread over `sourceSize` source pixels.
std::vector<int> nearestSources(int outputSize, int sourceSize) {
  std::vector<int> sources(static_cast<std::size_t>(std::max(outputSize, 0)));
  for (int i = 0; i < outputSize; ++i) {
    sources[static_cast<std::size_t>(i)] =
        static_cast<int>((2 * static_cast<long long>(i) + 1) * sourceSize /
                         (2 * static_cast<long long>(outputSize)));
  }
  return sources;
}

// The programs' icon on the window, for the window manager's frame, the task bar and the
// switcher (_NET_WM_ICON on X). The picture is built in; should it not read, the window goes
// without an icon, as before there was one.
void setWindowIcon(SDL_Window* window) {
  const std::span<const unsigned char> png = windowIconPng();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return;
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  const int width = static_cast<int>(image.width);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), width, static_cast<int>(image.height), 32, 4 * width, SDL_PIXELFORMAT_BGRA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

WindowDisplay::WindowDisplay(std::string_view title) {
  // The picture changes a few rows at a time. Sending just those rows to the window through
  // the system's shared memory costs far less than a renderer, above all on a machine without
  // a GPU, where SDL would otherwise draw through a software OpenGL; the environment can still
  // ask for SDL's own choice.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  window_ =
      SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throwUnavailable();
  // A window whose pixels cannot be reached is no display; that is better known now than at
  // the first frame.
  if (SDL_GetWindowSurface(window_) == nullptr) {
    SDL_DestroyWindow(window_);
    throwUnavailable();
  }
  setWindowIcon(window_);
}

WindowDisplay::~WindowDisplay() {
  SDL_DestroyWindow(window_);
}

void WindowDisplay::show(int frameWidth, Adapter adapter) {
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    colours_[i] = opaque(shownColour(adapter, static_cast<int>(i)));
  }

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
  wholeWindowDue_ = true;
}

void WindowDisplay::hide() {
  SDL_HideWindow(window_);
  shown_ = false;
}

// Where the picture goes: a whole multiple of the frame's width and 4:3 tall, centred on black.
// Working the rectangle out here is what lets EGA and Hercules pixels be drawn taller than wide
// while the width stays an exact multiple.
void WindowDisplay::layOut(const SDL_Surface& surface, const Framebuffer& frame) {
  surfaceWidth_ = surface.w;
  surfaceHeight_ = surface.h;
  shownWidth_ = frame.width;
  shownHeight_ = frame.height;
  picture_ = pictureRect(surface.w, surface.h, frame.width);
  sourceColumn_ = nearestSources(picture_.w, frame.width);
  sourceRow_ = nearestSources(picture_.h, frame.height);
  rowPixels_.assign(static_cast<std::size_t>(std::max(picture_.w, 0)), 0);
}

SDL_Rect WindowDisplay::drawArea(const Framebuffer& frame, const FrameArea& area,
                                 SDL_Surface& surface) {
  const auto left = std::lower_bound(sourceColumn_.begin(), sourceColumn_.end(), area.left);
  const auto right = std::lower_bound(left, sourceColumn_.end(), area.right);
  const auto top = std::lower_bound(sourceRow_.begin(), sourceRow_.end(), area.top);
  const auto bottom = std::lower_bound(top, sourceRow_.end(), area.bottom);
  const SDL_Rect window{picture_.x + static_cast<int>(left - sourceColumn_.begin()),
                        picture_.y + static_cast<int>(top - sourceRow_.begin()),
                        static_cast<int>(right - left), static_cast<int>(bottom - top)};
  if (window.w <= 0 || window.h <= 0) return window;

  auto* target = static_cast<std::uint8_t*>(surface.pixels) +
                 static_cast<std::ptrdiff_t>(window.y) * surface.pitch +
                 window.x * surface.format->BytesPerPixel;
  // The usual X surface holds 32-bit pixels laid out as ARGB (the alpha byte unused): those
  // rows are written in place, any other layout is converted.
  const bool sameLayout = surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
                          surface.format->format == SDL_PIXELFORMAT_RGB888;
  int convertedRow = -1;
  for (auto row = top; row != bottom; ++row, target += surface.pitch) {
    // A frame row drawn several window rows tall is converted once.
    if (*row != convertedRow) {
      std::uint32_t* pixel = rowPixels_.data();
      for (auto column = left; column != right; ++column)
        *pixel++ = colours_[frame.at(*column, *row) & 15];
      convertedRow = *row;
    }
    if (sameLayout) {
      std::memcpy(target, rowPixels_.data(), static_cast<std::size_t>(window.w) * 4);
    } else {
      SDL_ConvertPixels(window.w, 1, SDL_PIXELFORMAT_ARGB8888, rowPixels_.data(), window.w * 4,
                        surface.format->format, target, surface.pitch);
    }
  }
  return window;
}

namespace {

// The first column from `from` on, before `to`, where the two rows differ; `to` when none.
// Eight pixels are compared at a time.
int firstDifference(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
  int x = from;
  for (; x + 8 <= to; x += 8) {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    std::memcpy(&left, a + x, sizeof left);
    std::memcpy(&right, b + x, sizeof right);
    if (left != right) break;
  }
  while (x < to && a[x] == b[x])
    ++x;
  return x;
}

}  // namespace

// The parts of the frame that differ from what the window shows: in each row, the pieces of
// differing pixels (pieces less than kJoinGap apart count as one), and pieces that overlap a
// piece of the row above joined into one area with it. So a needle on one dial and the card of
// another are sent as two small areas, not as one box round both.
std::vector<WindowDisplay::FrameArea> WindowDisplay::changedAreas(const Framebuffer& frame) const {
  constexpr int kJoinGap = 32;
  const int width = frame.width;
  std::vector<FrameArea> areas;
  std::vector<std::size_t> open;  // the areas that reach the row above
  std::vector<std::size_t> reaching;
  const bool edits = frame.rowEdits.size() == static_cast<std::size_t>(frame.height) &&
                     shownEdits_.size() == frame.rowEdits.size();
  for (int y = 0; y < frame.height; ++y) {
    reaching.clear();
    const std::uint8_t* shown = shownPixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint8_t* now = frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    // A row nobody drew in since the last present is as it was.
    const bool untouched = edits && frame.rowEdits[static_cast<std::size_t>(y)] ==
                                        shownEdits_[static_cast<std::size_t>(y)];
    const bool same = untouched || std::memcmp(shown, now, static_cast<std::size_t>(width)) == 0;
    for (int x = 0; !same && x < width;) {
      const int left = firstDifference(shown, now, x, width);
      if (left == width) break;
      int right = left + 1;
      for (;;) {
        const int reach = std::min(width, right + kJoinGap);
        const int next = firstDifference(shown, now, right, reach);
        if (next == reach) break;
        right = next + 1;
      }
      const auto joined = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return areas[i].left < right && left < areas[i].right;
      });
      if (joined != open.end()) {
        FrameArea& area = areas[*joined];
        area.left = std::min(area.left, left);
        area.right = std::max(area.right, right);
        area.bottom = y + 1;
        reaching.push_back(*joined);
      } else {
        areas.push_back(FrameArea{left, right, y, y + 1});
        reaching.push_back(areas.size() - 1);
      }
      x = right;
    }
    open.swap(reaching);
  }
  return areas;
}

void WindowDisplay::present(const Framebuffer& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || frame.width <= 0 || frame.height <= 0) return;
  const bool sameLayout = surface->w == surfaceWidth_ && surface->h == surfaceHeight_ &&
                          frame.width == shownWidth_ && frame.height == shownHeight_ &&
                          shownPixels_.size() == frame.pixels.size();
  const bool whole = wholeWindowDue_ || !sameLayout;
  const std::vector<FrameArea> areas =
      whole ? std::vector{FrameArea{0, frame.width, 0, frame.height}} : changedAreas(frame);
  shownEdits_ = frame.rowEdits;
  if (areas.empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    shownEdits_.clear();
    return;
  }

  if (whole) {
    layOut(*surface, frame);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  std::vector<SDL_Rect> rects;
  for (const FrameArea& area : areas) {
    if (const SDL_Rect rect = drawArea(frame, area, *surface); rect.w > 0 && rect.h > 0) {
      rects.push_back(rect);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Only the rows that changed need remembering; a whole redraw remembers the whole frame.
  if (whole) {
    shownPixels_ = frame.pixels;
  } else {
    const auto width = static_cast<std::ptrdiff_t>(frame.width);
    for (const FrameArea& area : areas) {
      for (std::ptrdiff_t y = area.top; y < area.bottom; ++y) {
        std::copy(frame.pixels.begin() + y * width + area.left,
                  frame.pixels.begin() + y * width + area.right,
                  shownPixels_.begin() + y * width + area.left);
      }
    }
  }

  if (whole) {
    if (SDL_UpdateWindowSurface(window_) == 0) wholeWindowDue_ = false;
  } else if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(),
                                                            static_cast<int>(rects.size())) != 0) {
    wholeWindowDue_ = true;
  }
}

void WindowDisplay::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  wholeWindowDue_ = true;
}

void WindowDisplay::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace norvane
