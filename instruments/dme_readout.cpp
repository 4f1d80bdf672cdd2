#include "dme_readout.h"

#include "display/message_line.h"
#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/panel_layout.h"

namespace norvane {

namespace {

constexpr int kDmeColour = kCyan;
// One DME unit is 200 map pixels; the readout shows tenths.
constexpr double kPixelsPerUnit = 200;
constexpr double kPixelsPerTenth = 20;

}  // namespace

void drawDmeReadout(Run& run) {
  const double distance = run.state.radio.stationDistance;
  // Rounding to tenths here switches exactly where the one-decimal text changes.
  const auto tenths = static_cast<double>(roundReal(distance / kPixelsPerTenth));
  DmeMemory& dme = run.state.dme;
  if (tenths == dme.dmeShown) return;
  dme.dmeShown = tenths;

  const PanelAnchors& p = run.panel;
  const PanelLayout layout = panelLayout(run.display.adapterKind);
  run.g.setColor(kDmeColour);
  clearBox(run, {p.diCentreX + layout.dmeWindowLeft, p.diCentreY + layout.dmeWindowTop,
                 p.diCentreX + layout.dmeWindowRight, p.diCentreY + layout.dmeWindowBottom});
  const int x = p.diCentreX + layout.dmeNumberLeft;
  run.g.outTextXY(x, p.diCentreY + layout.dmeNumberTop,
                  formatReal(distance / kPixelsPerUnit, 3, 1));
  run.g.outTextXY(x, p.diCentreY + layout.dmeNumberTop + 10, "DME");
}

}  // namespace norvane
