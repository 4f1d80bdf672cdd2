/*
 * Rewrites small boxes of text without touching the screen around them. Each write narrows the
 * viewport to its box, clears or writes there, and sets the full-screen viewport again, because
 * other drawing uses whole-screen coordinates. The status functions choose a box in the row at
 * statusRowY and a colour, then go through writeInBox.
 */
#include "message_line.h"

#include <string>

#include "platform/palette.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kMessageColour = kLightRed;
constexpr int kTrackColour = kLightBlue;
constexpr int kAircraftColour = kCyan;
constexpr int kOmniColour = kLightGrey;

TextBox statusBox(const Run& run, int left, int right) {
  const int top = run.display.statusRowY;
  return {left, top, right, top + 10};
}

void writeSwitch(Run& run, const TextBox& box, int colour, bool on, std::string_view name) {
  run.g.setColor(colour);
  std::string text(name);
  text += on ? " ON" : " OFF";
  writeInBox(run, box, text);
}

// With getMaxX at 639 the third is 213, so the message has columns 0 to 80, TRACK 183 to 263,
// AIRCRAFT 386 to 486 and OMNI 569 to 639; no box clears a neighbour's text.
int thirdOfWidth(const Run& run) {
  return run.g.getMaxX() / 3;
}

}  // namespace

void clearBox(Run& run, const TextBox& box) {
  run.g.setViewPort(box.left, box.top, box.right, box.bottom, true);
  run.g.clearViewPort();
  setScreenViewPort(run.g);
}

void writeInBox(Run& run, const TextBox& box, std::string_view text) {
  run.g.setViewPort(box.left, box.top, box.right, box.bottom, true);
  run.g.clearViewPort();
  run.g.outText(text);
  setScreenViewPort(run.g);
}

void writeCutToBox(Run& run, const TextBox& box, int x, int y, std::string_view text) {
  run.g.setViewPort(box.left, box.top, box.right, box.bottom, true);
  // Coordinates count from the viewport's corner: x 105 in a box whose left is 100 is written at
  // 5.
  run.g.outTextXY(x - box.left, y - box.top, text);
  setScreenViewPort(run.g);
}

void showMessage(Run& run, std::string_view text) {
  run.g.setColor(kMessageColour);
  writeInBox(run, statusBox(run, 0, 80), text);
}

void showTrackState(Run& run) {
  const int q = thirdOfWidth(run);
  writeSwitch(run, statusBox(run, q - 30, q + 50), kTrackColour, run.state.switches.trackOn,
              "TRACK");
}

void showAircraftState(Run& run) {
  const int left = run.g.getMaxX() - thirdOfWidth(run) - 40;
  writeSwitch(run, statusBox(run, left, left + 100), kAircraftColour, run.state.switches.aircraftOn,
              "AIRCRAFT");
}

void showOmniState(Run& run) {
  const int right = run.g.getMaxX();
  writeSwitch(run, statusBox(run, right - 70, right), kOmniColour, run.state.switches.omniOn,
              "OMNI");
}

}  // namespace norvane
