#include "trainer_layout.h"

#include <algorithm>

#include "platform/real48.h"

namespace norvane::training {

TrainerPanelPlaces trainerPanelPlaces(const Run& run) {
  const PanelAnchors& p = run.panel;
  const TrainerPanelLayout layout = trainerPanelLayout(run.display.adapterKind);
  TrainerPanelPlaces places{};
  places.rimRadius = p.dialRadius + layout.rimBeyondDial;
  places.rimHeight = static_cast<int>(roundReal(places.rimRadius * run.display.aspectRatio));
  // The rows stand in the middle of what the map and the dials leave free.
  const int dialTop = p.diCentreY - places.rimHeight - 1;
  const int free = dialTop - run.display.mapBottomY - 1;
  places.row1Y = run.display.mapBottomY + 1 + std::max(0, (free - layout.textRowsHeight) / 2);
  places.row2Y = places.row1Y + layout.textRowStep;
  places.vorDot = places.rimRadius / layout.vorDotsInRim;
  return places;
}

}  // namespace norvane::training
