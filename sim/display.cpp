/*
 * Turns a mode's largest coordinates into the rows where the map, title line, status boxes and
 * dials lie, and sets the view ports. The map view port reads mapBottomY, so for a mode other than
 * the default one the regions have to be set first.
 */
#include "display.h"

#include "platform/real48.h"

namespace norvane {

void setScreenRegions(Display& display, int maxX, int maxY) {
  display.maxX = maxX;
  display.maxY = maxY;
  display.mapBottomY = static_cast<int>(roundReal(maxY / 1.875));
  display.titleLineY = static_cast<int>(roundReal(maxY / 1.875 + 5));
  display.statusRowY = static_cast<int>(roundReal(maxY / 1.75));
  // The product has to fit 16 bits, so maxY may reach 1724; 479 gives 9101 / 24, row 379.
  display.dialRowY = static_cast<int>(roundReal(static_cast<std::int16_t>(19 * maxY) / 24.0));
}

void setScreenViewPort(Graphics& g) {
  g.setViewPort(0, 0, g.getMaxX(), g.getMaxY(), true);
}

void setMapViewPort(Graphics& g, const Display& display) {
  g.setViewPort(0, 0, g.getMaxX(), display.mapBottomY, true);
}

std::string_view adapterFragment(Adapter adapterKind) {
  switch (adapterKind) {
    case Adapter::Ega:
      return "[EGA 640x350] ESC-quit";
    case Adapter::Hercules:
      return "[HERCULES 720x348] ESC-quit";
    default:
      return "[VGA 640x480] ESC-quit";
  }
}

}  // namespace norvane
