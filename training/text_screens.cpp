/*
 * Scales the screen for the adapter and gives the text screens their frame, rows and key reading.
 * prepareScreens has to run first: rowTop, and through it writeRow and writeAt, multiplies by the
 * row factor it sets.
 */
#include "text_screens.h"

#include "display/message_line.h"
#include "display/title_screen.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/real48.h"

namespace norvane::training {

namespace {

constexpr int kFrameColour = kBlue;

}  // namespace

void prepareScreens(Run& run) {
  int xAspect = 0;
  int yAspect = 0;
  run.g.getAspectRatio(xAspect, yAspect);
  run.display.aspectRatio = static_cast<double>(xAspect) / yAspect;
  run.title.rowHeightFactor = run.display.adapterKind == Adapter::Vga ? 2.0 : 1.5;
  run.tables.fill(run.display.aspectRatio);
}

void clearWholeScreen(Run& run) {
  Graphics& g = run.g;
  g.setWriteMode(WriteMode::Copy);
  setScreenViewPort(g);
  g.clearViewPort();
}

void beginFramedScreen(Run& run) {
  Graphics& g = run.g;
  g.setLineStyle(LineStyle::Solid);
  clearWholeScreen(run);
  g.setColor(kFrameColour);
  drawDoubleFrame(g);
}

int rowTop(const Run& run, int row) {
  // With the 8-pixel font, row 10 stands at 160 on VGA (factor 2.0) and at 120 on the other
  // adapters (1.5).
  return static_cast<int>(roundReal(Graphics::textHeight("X") * row * run.title.rowHeightFactor));
}

void writeRow(Run& run, int row, int colour, std::string_view text) {
  const int top = rowTop(run, row);
  clearBox(run, {5, top, run.g.getMaxX() - 5, top + 7});
  run.g.setColor(colour);
  writeCentredLine(run, row, text);
}

void writeAt(Run& run, int row, int column, int colour, std::string_view text) {
  run.g.setColor(colour);
  run.g.outTextXY(8 * column, rowTop(run, row), text);
}

std::uint8_t readPlainKey(Run& run) {
  const std::uint8_t code = run.machine.readKey();
  if (code != key::kExtended) return upCase(code);
  // The scan code has to be taken here, or the next read would return it as a key of its own; the
  // check avoids reading when nothing follows.
  if (run.machine.keyPressed()) run.machine.readKey();
  return key::kExtended;
}

std::uint8_t waitForKey(Run& run) {
  for (;;) {
    if (const std::uint8_t code = readPlainKey(run); code != key::kExtended) return code;
  }
}

}  // namespace norvane::training
