#include "dme_readout.h"

#include "display/message_line.h"
#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/real48.h"

namespace norvane {

namespace {

constexpr int kDmeColour = kCyan;
// One DME unit is 200 map pixels; the readout shows tenths.
constexpr double kPixelsPerUnit = 200;
constexpr double kPixelsPerTenth = 20;

struct DmeLayout {
  int windowBottom;  // below the centre
  int numberTop;     // below the centre
};

DmeLayout dmeLayout(Adapter adapterKind) {
  switch (adapterKind) {
    case Adapter::Vga:
      return {60, 40};
    case Adapter::Hercules:
      return {50, 30};
    default:
      return {45, 30};
  }
}

}  // namespace

void drawDmeReadout(Run& run) {
  const double distance = run.state.radio.stationDistance;
  // Rounding to tenths here switches exactly where the one-decimal text changes.
  const auto tenths = static_cast<double>(roundReal(distance / kPixelsPerTenth));
  DmeMemory& dme = run.state.dme;
  if (tenths == dme.dmeShown) return;
  dme.dmeShown = tenths;

  const PanelAnchors& p = run.panel;
  const DmeLayout layout = dmeLayout(run.display.adapterKind);
  run.g.setColor(kDmeColour);
  clearBox(run, {p.diCentreX - 20, p.diCentreY + 30, p.diCentreX + 20,
                 p.diCentreY + layout.windowBottom});
  const int x = p.diCentreX - 12;
  run.g.outTextXY(x, p.diCentreY + layout.numberTop, formatReal(distance / kPixelsPerUnit, 3, 1));
  run.g.outTextXY(x, p.diCentreY + layout.numberTop + 10, "DME");
}

}  // namespace norvane
