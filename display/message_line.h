// The status row: the message line and the three switch boxes, each rewritten on its own.
#pragma once

#include <string_view>

#include "sim/run.h"

namespace norvane {

void showMessage(Run& run, std::string_view text);
void showTrackState(Run& run);
void showAircraftState(Run& run);
void showOmniState(Run& run);

// A small box of the screen that text is written into, corners included.
struct TextBox {
  int left, top, right, bottom;
};

// Clears the box; the full-screen viewport is set again afterwards.
void clearBox(Run& run, const TextBox& box);
// Clears the box and writes `text` in the current colour at its top left corner, cut at the
// box's edges; the full-screen viewport is set again afterwards.
void writeInBox(Run& run, const TextBox& box, std::string_view text);
// Writes `text` in the current colour at screen point (x, y), cut at the box's edges, without
// clearing; the full-screen viewport is set again afterwards.
void writeCutToBox(Run& run, const TextBox& box, int x, int y, std::string_view text);

}  // namespace norvane
