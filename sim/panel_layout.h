// Where the panel's text windows and the runway stand, as offsets from the panel anchors (the
// dial centres, the map origin and the wind anchor). The dials of EGA and Hercules are flatter, so
// some windows sit closer to their centre there.
#pragma once

#include "platform/settings.h"

namespace norvane {

struct PanelLayout {
  // The NDB label under the ADF, from the ADF centre.
  int ndbLabelLeft = -150;
  int ndbLabelRight = -50;
  int ndbLabelTop = 90;

  // The flag window and the OBS readout inside the VOR dial, from the VOR centre.
  int vorWindowLeft = 30;
  int vorWindowRight = 70;
  int vorFlagTop = -30;  // above the centre
  int vorNavLeft = 35;   // "NAV" is one letter shorter than "FROM" and " TO "
  int vorObsTop = 20;

  // The DME window inside the DI dial, from the DI centre.
  int dmeWindowLeft = -20;
  int dmeWindowRight = 20;
  int dmeWindowTop = 30;
  int dmeWindowBottom = 60;
  int dmeNumberLeft = -12;
  int dmeNumberTop = 40;

  // The runway's centre on the map, from the map origin: right of and above NDB 1.
  int runwayX = 40;
  int runwayY = -20;

  // The wind text left of the wind anchor, down to the bottom of the screen.
  int windTextLeft = -70;
  int windTextRight = -20;
  int windTextTop = 10;
};

constexpr PanelLayout panelLayout(Adapter adapter) {
  PanelLayout layout;
  switch (adapter) {
    case Adapter::Vga:
      break;
    case Adapter::Hercules:
      layout.ndbLabelTop = 60;
      layout.dmeWindowBottom = 50;
      layout.dmeNumberTop = 30;
      break;
    default:  // EGA
      layout.ndbLabelTop = 60;
      layout.vorWindowRight = 60;
      layout.vorFlagTop = -20;
      layout.vorObsTop = 10;
      layout.dmeWindowBottom = 45;
      layout.dmeNumberTop = 30;
      break;
  }
  return layout;
}

}  // namespace norvane
