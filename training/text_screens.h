// What the trainer's own screens share with the editions' title screen: the double blue frame,
// centred rows in the 8x8 font, the row spacing of the adapter.
#pragma once

#include <string_view>

#include "platform/palette.h"
#include "sim/run.h"

namespace norvane::training {

// The colours the trainer's text screens share, by role.
inline constexpr int kScreenTitleColour = kYellow;
inline constexpr int kScreenTextColour = kLightGrey;
inline constexpr int kScreenKeysColour = kLightGreen;  // the row of keys at the foot

// Takes the aspect ratio, the row spacing and the degree tables, as the editions' title screen
// does, once before the first screen.
void prepareScreens(Run& run);

// Clears the whole screen, leaving copy mode and the whole screen as the viewport.
void clearWholeScreen(Run& run);

// Clears the screen and draws the double frame; copy mode.
void beginFramedScreen(Run& run);

int rowTop(const Run& run, int row);
// A row centred, in `colour`, written over a cleared strip the width of the frame.
void writeRow(Run& run, int row, int colour, std::string_view text);
// Text at column `column` (8 pixels each) of a row, over what is there.
void writeAt(Run& run, int row, int column, int colour, std::string_view text);

// Reads a waiting key in upper case; an extended key (prefix and scan code) gives 0, so its
// scan code is never taken for a letter.
std::uint8_t readPlainKey(Run& run);
// Waits for a key other than an extended one.
std::uint8_t waitForKey(Run& run);

}  // namespace norvane::training
