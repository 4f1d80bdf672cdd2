#include "monitor_colours.h"

namespace norvane {

const unsigned kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

unsigned shownColour(Adapter adapter, int colour) {
  // Amber, as on the long-persistence monitors a Hercules card was usually sold with: one colour
  // on black, and easier on the eyes through a long practice session than white.
  constexpr unsigned kHerculesForeground = 0xFFB000;
  if (adapter == Adapter::Hercules) return colour == 0 ? 0 : kHerculesForeground;
  return kPalette[colour];
}

}  // namespace norvane
