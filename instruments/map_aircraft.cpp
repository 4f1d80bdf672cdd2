#include "map_aircraft.h"

#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/shape_table.h"
#include "sim/state.h"

namespace norvane {

namespace {

constexpr int kAircraftColour = kLightRed;

using Outline = std::array<Point16, 17>;  // points 1..16

// The outline nose first around the map position (x, y), flying at screen angle heading + 90.
Outline placeOutline(const Run& run, std::int16_t x, std::int16_t y, std::int64_t heading) {
  const double scale = run.state.mapAircraft.mapAircraftScale;
  Outline outline{};
  for (std::size_t i = 1; i <= kAircraftPoints; ++i) {
    const ShapeRow& shape = kShapeTable[kAircraftFirstRow - 1 + i];
    const std::int64_t d = heading + shape.angle + 90;
    const double s = shape.radius * scale;
    outline[i] = {wrapToInt16(roundReal(run.tables.cosAt(d) * s) + x + run.panel.mapCentreX),
                  wrapToInt16(roundReal(run.tables.sinAt(d) * s) + y + run.panel.mapCentreY)};
  }
  return outline;
}

void drawOutline(Graphics& g, const Outline& outline) {
  for (std::size_t i = 2; i <= kAircraftPoints; ++i)
    g.line(outline[i - 1].x, outline[i - 1].y, outline[i].x, outline[i].y);
}

// The outline is kept inside the map frame; clipping keeps every draw and erase an exact pair.
void drawOnMap(Run& run, const Outline& outline) {
  Graphics& g = run.g;
  setMapViewPort(g, run.display);
  g.setColor(kAircraftColour);
  drawOutline(g, outline);
  setScreenViewPort(g);
}

}  // namespace

namespace {

std::int16_t mapX(const AircraftState& aircraft) {
  return roundToInt16(aircraft.aircraftX);
}
std::int16_t mapY(const AircraftState& aircraft) {
  return roundToInt16(aircraft.aircraftY);
}

}  // namespace

bool mapAircraftMoved(const Run& run) {
  const SimulationState& s = run.state;
  const MapAircraftMemory& shown = s.mapAircraft;
  return mapX(s.aircraft) != shown.mapAircraftX || mapY(s.aircraft) != shown.mapAircraftY ||
         static_cast<double>(wholeDegrees(s.aircraft.heading)) != s.di.diCardHeading;
}

void drawMapAircraft(Run& run) {
  SimulationState& s = run.state;
  // While the display is off the outline keeps the place where it was switched off.
  if (run.edition.hasAircraftSwitch && !s.switches.aircraftOn) return;
  MapAircraftMemory& shown = s.mapAircraft;
  shown.mapAircraftX = mapX(s.aircraft);
  shown.mapAircraftY = mapY(s.aircraft);
  shown.mapAircraftOld = shown.mapAircraft;
  shown.mapAircraft =
      placeOutline(run, shown.mapAircraftX, shown.mapAircraftY, wholeDegrees(s.aircraft.heading));
  // New outline first, then the old one again, which takes it away.
  drawOnMap(run, shown.mapAircraft);
  drawOnMap(run, shown.mapAircraftOld);
}

void flipMapAircraft(Run& run) {
  drawOnMap(run, run.state.mapAircraft.mapAircraft);
}

void drawMapAircraftFirst(Run& run) {
  MapAircraftMemory& shown = run.state.mapAircraft;
  const AircraftState& aircraft = run.state.aircraft;
  shown.mapAircraft =
      placeOutline(run, mapX(aircraft), mapY(aircraft), wholeDegrees(aircraft.heading));
  shown.mapAircraftOld = shown.mapAircraft;
  // The start position lies well inside the map: this one drawing is not clipped to it.
  run.g.setColor(kAircraftColour);
  drawOutline(run.g, shown.mapAircraft);
}

}  // namespace norvane
