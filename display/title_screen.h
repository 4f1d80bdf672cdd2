// The title and help screen, with its turning silhouette; it also takes the aspect ratio and
// fills the degree tables the flight screen needs.
#pragma once

#include <string_view>

#include "sim/run.h"

namespace norvane {

// Waits for ENTER (start) or ESC (quit, sets quitRequested).
void showTitleScreen(Run& run);

// The title screen's frame: the screen's edge and a second line 3 pixels inside it.
void drawDoubleFrame(Graphics& g);
void writeCentredLine(Run& run, int row, std::string_view text);
void writeCentredScrambled(Run& run, int row, const ScrambledLine& line);
// One step of the animation: the silhouette at `angle` degrees.
void turnTitleAircraft(Run& run, int angle);

}  // namespace norvane
