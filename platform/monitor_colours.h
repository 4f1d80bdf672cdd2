// The colours of the colour numbers, as the adapters' monitors show them.
#pragma once

#include "settings.h"

namespace norvane {

// The standard 16-colour palette, as 0xRRGGBB.
extern const unsigned kPalette[16];

// What the monitor of `adapter` shows for colour number `colour` (0..15), as 0xRRGGBB: the
// standard palette, or black and the one amber colour of the Hercules' monochrome monitor.
unsigned shownColour(Adapter adapter, int colour);

}  // namespace norvane
