/*
 * Draws the thrust bar and the turn marker by overwriting pixels, unlike the XOR needles. Each
 * function turns its value into whole pixels, returns if that equals the number last shown, and
 * otherwise stores and redraws it. Both switch to Copy mode, because black changes nothing in XOR,
 * and must set XOR again before returning for the drawings that rely on it.
 */
#include "thrust_turn.h"

#include <algorithm>
#include <cmath>

#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kForwardColour = kWhite;
constexpr int kReverseColour = kLightBlue;
constexpr int kMarkerColour = kWhite;
constexpr int kLargestTurnOffset = 20;

// Keyboard thrust comes in small steps, stick thrust in large ones: each gets its own scale.
constexpr double kKeyboardPixelsPerThrust = 240;
constexpr double kStickPixelsPerThrust = 65;

void drawMarkerAt(Graphics& g, int offset) {
  const int bottom = g.getMaxY() - 4;
  g.line(offset + 30, bottom, offset + 30, bottom - 1);
  g.line(offset + 31, bottom, offset + 31, bottom - 1);
}

}  // namespace

void drawSpeedBar(Run& run) {
  Graphics& g = run.g;
  const double thrust = run.state.aircraft.thrust;
  const double scale =
      run.state.controls.keyboardControl ? kKeyboardPixelsPerThrust : kStickPixelsPerThrust;
  const int my = g.getMaxY();
  const int top = run.panel.vorCentreY;
  // The bar never reaches above the dial row.
  const int length =
      static_cast<int>(std::min<std::int64_t>(truncReal(std::fabs(thrust) * scale), my - top));
  ThrustTurnMemory& shown = run.state.thrustTurn;
  if (length == shown.speedBarShown) return;
  shown.speedBarShown = wrapToInt16(length);

  g.setWriteMode(WriteMode::Copy);
  g.setColor(thrust > 0 ? kForwardColour : kReverseColour);
  g.line(3, my, 3, my - length);
  g.line(4, my, 4, my - length);
  // Clearing from the bar's own top pixel up leaves exactly `length` pixels lit.
  g.setColor(kBlack);
  g.line(3, my - length, 3, top);
  g.line(4, my - length, 4, top);
  g.setWriteMode(WriteMode::Xor);
}

void drawTurnMarker(Run& run) {
  Graphics& g = run.g;
  // A turn rate of 1.5 gives offset 15, so columns 45 and 46; from 2.0 on the marker stays at 20.
  const auto offset = static_cast<int>(std::clamp<std::int64_t>(
      roundReal(run.state.aircraft.turnRate * 10), -kLargestTurnOffset, kLargestTurnOffset));
  ThrustTurnMemory& shown = run.state.thrustTurn;
  if (offset == shown.turnMarkerShown) return;

  g.setWriteMode(WriteMode::Copy);
  g.setColor(kBlack);
  // Erase before drawing: after a one-pixel move the two markers share a column, which a later
  // erase would blacken.
  drawMarkerAt(g, shown.turnMarkerShown);
  shown.turnMarkerShown = wrapToInt16(offset);
  g.setColor(kMarkerColour);
  drawMarkerAt(g, offset);
  g.setWriteMode(WriteMode::Xor);
}

}  // namespace norvane
