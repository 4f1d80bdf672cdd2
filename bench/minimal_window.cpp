// The lightest window loop SDL allows at the window's frame rate, for bench/window_pace.sh to
// weigh the programs against: 25 frames a second, each reading the events, changing one pixel,
// sending it and sleeping until the next frame. Runs for the seconds given, or until closed.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint64_t kFrameMs = 1000 / 25;

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t seconds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  // The window's own surface in memory, sent to the X server as it is: no renderer and no
  // threads of a graphics driver behind it, as the programs' windows have it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 1;
  const std::uint64_t start = SDL_GetTicks64();
  for (std::uint64_t frame = 0; frame < seconds * 1000 / kFrameMs; ++frame) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    const int x = static_cast<int>(frame % 640);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* row = static_cast<std::uint32_t*>(surface->pixels);
    row[x] = (frame & 1) != 0 ? 0xFFFFFFFFU : 0;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect changed{x, 0, 1, 1};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
    const std::uint64_t due = start + (frame + 1) * kFrameMs;
    const std::uint64_t now = SDL_GetTicks64();
    if (due > now) SDL_Delay(static_cast<std::uint32_t>(due - now));
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
