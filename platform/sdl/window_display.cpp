#include "window_display.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/monitor_colours.h"
#include "window_icon.h"

namespace norvane {

namespace {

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
    colours_[i] = shownColour(adapter, static_cast<int>(i));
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
  windowColumn_ = firstShowing(sourceColumn_, frame.width);
  windowRow_ = firstShowing(sourceRow_, frame.height);
  bytesPerPixel_ = surface.format->BytesPerPixel;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const unsigned rgb = colours_[i];
    pixelValues_[i] =
        SDL_MapRGB(surface.format, static_cast<std::uint8_t>(rgb >> 16),
                   static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
  }
}

// For each source pixel, the first output pixel showing it, and one more entry for the end: the
// pixels showing source pixel s are [result[s], result[s + 1]), none when the picture is smaller.
std::vector<int> WindowDisplay::firstShowing(const std::vector<int>& sources, int sourceSize) {
  std::vector<int> first(static_cast<std::size_t>(sourceSize) + 1);
  for (int s = 0; s <= sourceSize; ++s) {
    first[static_cast<std::size_t>(s)] =
        static_cast<int>(std::lower_bound(sources.begin(), sources.end(), s) - sources.begin());
  }
  return first;
}

void WindowDisplay::storePixel(std::uint8_t* at, std::uint32_t value) const {
  switch (bytesPerPixel_) {
    case 4:
      std::memcpy(at, &value, sizeof value);
      break;
    case 3:
      // Three-byte pixels lie in memory in the byte order of the machine, as SDL packs them.
      for (int i = 0; i < 3; ++i) {
        const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * i : 8 * (2 - i);
        at[i] = static_cast<std::uint8_t>(value >> shift);
      }
      break;
    case 2: {
      const auto pixel = static_cast<std::uint16_t>(value);
      std::memcpy(at, &pixel, sizeof pixel);
      break;
    }
    default:
      *at = static_cast<std::uint8_t>(value);
      break;
  }
}

std::uint8_t* WindowDisplay::windowPixel(SDL_Surface& surface, int windowX, int windowY) const {
  return static_cast<std::uint8_t*>(surface.pixels) +
         static_cast<std::ptrdiff_t>(picture_.y + windowY) * surface.pitch +
         static_cast<std::ptrdiff_t>(picture_.x + windowX) * bytesPerPixel_;
}

void WindowDisplay::drawWhole(const Framebuffer& frame, SDL_Surface& surface) {
  SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
  const auto rowBytes = static_cast<std::size_t>(picture_.w) * bytesPerPixel_;
  for (int y = 0; y < picture_.h; ++y) {
    std::uint8_t* target = windowPixel(surface, 0, y);
    // A frame row drawn several window rows tall is converted once and copied.
    if (y > 0 &&
        sourceRow_[static_cast<std::size_t>(y)] == sourceRow_[static_cast<std::size_t>(y) - 1]) {
      std::memcpy(target, target - surface.pitch, rowBytes);
      continue;
    }
    const int row = sourceRow_[static_cast<std::size_t>(y)];
    for (int x = 0; x < picture_.w; ++x, target += bytesPerPixel_)
      storePixel(target,
                 pixelValues_[frame.at(sourceColumn_[static_cast<std::size_t>(x)], row) & 15]);
  }
}

void WindowDisplay::drawPiece(const Framebuffer& frame, int left, int right, int y,
                              SDL_Surface& surface) {
  const int fromColumn = windowColumn_[static_cast<std::size_t>(left)];
  const int toColumn = windowColumn_[static_cast<std::size_t>(right)];
  const int fromRow = windowRow_[static_cast<std::size_t>(y)];
  const int toRow = windowRow_[static_cast<std::size_t>(y) + 1];
  if (fromColumn == toColumn || fromRow == toRow) return;
  const std::uint8_t* source = frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.width;
  std::uint8_t* first = windowPixel(surface, fromColumn, fromRow);
  std::uint8_t* target = first;
  const int* sourceColumn = sourceColumn_.data();
  if (bytesPerPixel_ == sizeof(std::uint32_t)) {
    // The usual window surface, written a whole pixel at a time.
    for (int column = fromColumn; column < toColumn; ++column, target += sizeof(std::uint32_t)) {
      const std::uint32_t value = pixelValues_[source[sourceColumn[column]] & 15];
      std::memcpy(target, &value, sizeof value);
    }
  } else {
    for (int column = fromColumn; column < toColumn; ++column, target += bytesPerPixel_)
      storePixel(target, pixelValues_[source[sourceColumn[column]] & 15]);
  }
  // A frame row drawn several window rows tall is converted once and copied.
  const auto bytes = static_cast<std::size_t>(toColumn - fromColumn) * bytesPerPixel_;
  for (int row = fromRow + 1; row < toRow; ++row)
    std::memcpy(windowPixel(surface, fromColumn, row), first, bytes);
}

SDL_Rect WindowDisplay::windowRect(const FrameArea& area) const {
  const int left = windowColumn_[static_cast<std::size_t>(area.left)];
  const int top = windowRow_[static_cast<std::size_t>(area.top)];
  return SDL_Rect{picture_.x + left, picture_.y + top,
                  windowColumn_[static_cast<std::size_t>(area.right)] - left,
                  windowRow_[static_cast<std::size_t>(area.bottom)] - top};
}

namespace {

constexpr int kWord = sizeof(std::uint64_t);

// The bits that differ between the eight pixels of each row from column x on.
std::uint64_t differingBits(const std::uint8_t* a, const std::uint8_t* b, int x) {
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  std::memcpy(&left, a + x, sizeof left);
  std::memcpy(&right, b + x, sizeof right);
  return left ^ right;
}

// The first column from `from` on, before `to`, where the two rows differ; `to` when none.
// Equal stretches are passed over 32 pixels at a time, and the differing pixel is found in its
// group of eight at once.
int firstDifference(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
  const auto differing = [&](int x) { return differingBits(a, b, x); };
  int x = from;
  for (; x + 4 * kWord <= to; x += 4 * kWord) {
    if ((differing(x) | differing(x + kWord) | differing(x + 2 * kWord) |
         differing(x + 3 * kWord)) != 0)
      break;
  }
  for (; x + kWord <= to; x += kWord) {
    if (const std::uint64_t bits = differing(x); bits != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(bits)
                                                                 : std::countl_zero(bits);
      return x + bit / 8;
    }
  }
  while (x < to && a[x] == b[x])
    ++x;
  return x;
}

// The end of the piece of differing pixels that starts at `from`: past its last differing pixel,
// where no other follows within `joinGap`. The gap is looked over eight pixels at a time, so a
// piece may take in a difference a few pixels farther.
int pieceEnd(const std::uint8_t* a, const std::uint8_t* b, int from, int to, int joinGap) {
  int last = from;
  int x = from + 1;
  while (x < to && x - last <= joinGap) {
    if (x + kWord > to) {
      if (a[x] != b[x]) last = x;
      ++x;
      continue;
    }
    if (const std::uint64_t bits = differingBits(a, b, x); bits != 0) {
      const int bit = std::endian::native == std::endian::little ? 63 - std::countl_zero(bits)
                                                                 : 63 - std::countr_zero(bits);
      last = x + bit / 8;
    }
    x += kWord;
  }
  return last + 1;
}

}  // namespace

// Draws into the surface the parts of the frame that differ from what the window shows, and
// returns the window's rectangles that hold them: in each row, pieces of differing pixels
// (pieces less than kJoinGap apart count as one), and a piece that overlaps a piece of the row
// above joined into one area with it. So a needle on one dial and the card of another are sent
// as two small areas, not as one box round both, and only the pieces are converted.
std::vector<SDL_Rect> WindowDisplay::drawChanges(const Framebuffer& frame, SDL_Surface& surface) {
  constexpr int kJoinGap = 32;
  const int width = frame.width;
  std::vector<FrameArea> areas;
  std::vector<std::size_t> open;  // the areas that reach the row above
  std::vector<std::size_t> reaching;
  const auto addPiece = [&](int left, int right, int y) {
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
  };
  const bool edits = frame.rowEdits.size() == static_cast<std::size_t>(frame.height) &&
                     shownEdits_.size() == frame.rowEdits.size();
  for (int y = 0; y < frame.height; ++y) {
    reaching.clear();
    std::uint8_t* shown = shownPixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint8_t* now = frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    // A row nobody drew in since the last present is as it was.
    const bool untouched = edits && frame.rowEdits[static_cast<std::size_t>(y)] ==
                                        shownEdits_[static_cast<std::size_t>(y)];
    for (int left = untouched ? width : firstDifference(shown, now, 0, width); left < width;) {
      const int right = pieceEnd(shown, now, left, width, kJoinGap);
      drawPiece(frame, left, right, y, surface);
      std::memcpy(shown + left, now + left, static_cast<std::size_t>(right - left));
      addPiece(left, right, y);
      left = firstDifference(shown, now, right, width);
    }
    open.swap(reaching);
  }
  std::vector<SDL_Rect> rects;
  for (const FrameArea& area : areas) {
    if (const SDL_Rect rect = windowRect(area); rect.w > 0 && rect.h > 0) rects.push_back(rect);
  }
  return rects;
}

void WindowDisplay::present(const Framebuffer& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || frame.width <= 0 || frame.height <= 0) return;
  const bool sameLayout = surface->w == surfaceWidth_ && surface->h == surfaceHeight_ &&
                          frame.width == shownWidth_ && frame.height == shownHeight_ &&
                          shownPixels_.size() == frame.pixels.size();
  const bool whole = wholeWindowDue_ || !sameLayout;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    shownEdits_.clear();
    return;
  }
  std::vector<SDL_Rect> rects;
  if (whole) {
    layOut(*surface, frame);
    drawWhole(frame, *surface);
    shownPixels_ = frame.pixels;
  } else {
    rects = drawChanges(frame, *surface);
  }
  shownEdits_ = frame.rowEdits;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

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
