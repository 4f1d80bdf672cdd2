// What the debrief's two pages, the table and the details, share of their layout: the height of
// a text row and the gap between the parts of a page.
#pragma once

#include "platform/settings.h"

namespace norvane::training {

// A row of the 8x8 font with room between rows: more on VGA's taller screen.
constexpr int debriefRowPixels(Adapter adapter) {
  return adapter == Adapter::Vga ? 11 : 9;
}

inline constexpr int kDebriefSectionGap = 4;  // pixels between the parts of a page

}  // namespace norvane::training
