// The open graphics mode and the screen regions every drawing shares, all derived from the
// mode's largest coordinates.
#pragma once

#include <string_view>

#include "platform/machine.h"
#include "platform/settings.h"

namespace norvane {

struct Display {
  bool graphicsOk = false;
  GraphDriver graphDriver = GraphDriver::Detect;
  int graphMode = 0;
  Adapter adapterKind = Adapter::Vga;  // VGA, EGA or Hercules
  double aspectRatio = 1.0;            // Xasp / Yasp, taken by the title screen
  int maxX = 639;
  int maxY = 479;

  // Screen regions.
  int mapBottomY = 255;  // map frame from (0, 0) to (maxX, mapBottomY)
  int titleLineY = 260;
  int statusRowY = 274;  // status boxes from here down to statusRowY + 10
  int dialRowY = 379;    // dial centres

  int captionTop() const { return mapBottomY - 15; }
  int captionBottom() const { return mapBottomY - 2; }
};

// Computes the regions from the open mode.
void setScreenRegions(Display& display, int maxX, int maxY);

// Drawing on the whole screen again, clipping on.
void setScreenViewPort(Graphics& g);
// Drawing inside the map frame only, clipping on.
void setMapViewPort(Graphics& g, const Display& display);

// The fragment of the title line that names the adapter.
std::string_view adapterFragment(Adapter adapterKind);

}  // namespace norvane
