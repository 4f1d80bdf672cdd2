#include "dme_readout.h"

#include <algorithm>
#include <string>

#include "display/message_line.h"
#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/panel_layout.h"
#include "sim/state.h"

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
  const TextBox window{p.diCentreX + layout.dmeWindowLeft, p.diCentreY + layout.dmeWindowTop,
                       p.diCentreX + layout.dmeWindowRight, p.diCentreY + layout.dmeWindowBottom};
  clearBox(run, window);
  const int x = p.diCentreX + layout.dmeNumberLeft;
  // From 100.0 on the reading is wider than its place: it ends at the window's right edge
  // instead, and what is wider still is cut at the window, so the next clear takes all of it.
  const std::string reading = formatReal(distance / kPixelsPerUnit, 3, 1);
  const int readingX =
      std::max(window.left, std::min(x, window.right + 1 - Graphics::textWidth(reading)));
  writeCutToBox(run, window, readingX, p.diCentreY + layout.dmeNumberTop, reading);
  run.g.outTextXY(x, p.diCentreY + layout.dmeNumberTop + 10, "DME");
}

}  // namespace norvane
