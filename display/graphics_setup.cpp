/*
 * Finds the graphics adapter, opens the one mode accepted for it and derives the screen regions
 * from that mode's size. The outcome is left in run.display: graphicsOk tells whether graphics are
 * open, and the driver, mode and adapter kind are filled in beside it. The refusal text goes to
 * the text screen, so it needs no graphics.
 */
#include "graphics_setup.h"

namespace norvane {

namespace {

struct ModeChoice {
  GraphDriver driver;
  int mode;
  Adapter adapterKind;
};

constexpr ModeChoice kAccepted[] = {
    {GraphDriver::Ega, 1, Adapter::Ega},            // EGAHi
    {GraphDriver::Vga, 2, Adapter::Vga},            // VGAHi
    {GraphDriver::HercMono, 0, Adapter::Hercules},  // HercMonoHi
};

}  // namespace

void initGraphics(Run& run) {
  Machine& machine = run.machine;
  Display& display = run.display;
  // Drivers and font are part of the program; a failed registration only names itself.
  if (!machine.registerDriver("EGAVGA")) machine.text().write("EGA/VGA");
  if (!machine.registerDriver("HERC")) machine.text().write("Herc");
  if (!machine.registerFont("Small")) machine.text().write("Small");

  display.graphicsOk = true;
  display.graphDriver = GraphDriver::Detect;
  machine.detectGraph(display.graphDriver, display.graphMode);
  display.graphicsOk = false;
  // The mode that detection proposed is replaced by the one in the table; a driver without a row
  // leaves graphicsOk false.
  for (const ModeChoice& choice : kAccepted) {
    if (choice.driver == display.graphDriver) {
      display.graphMode = choice.mode;
      display.adapterKind = choice.adapterKind;
      display.graphicsOk = true;
    }
  }
  if (!display.graphicsOk) return;
  machine.initGraph(display.graphDriver, display.graphMode);
  // The regions need the open mode, since getMaxX and getMaxY describe it.
  setScreenRegions(display, run.g.getMaxX(), run.g.getMaxY());
}

void writeUnsupportedAdapter(Run& run) {
  TextScreen& text = run.machine.text();
  text.endLine();
  text.write("The NORVANE only supports");
  text.endLine();
  text.write("the following graphics cards:");
  text.endLine();
  for (const char* name : {"VGA", "EGA", "HERCULES"}) {
    text.write(" \xFE ");
    text.write(name);
    text.endLine();
  }
  text.endLine();
}

}  // namespace norvane
