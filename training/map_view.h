// The map above the panel: a north-up view of part of the trainer's plane at a scale that fits
// it, with the stations, dashed templates, a scale bar and the aircraft. Only this view knows
// the screen's pixel shape: on EGA and Hercules its rows are scaled, the world is not.
#pragma once

#include <string_view>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "sim/run.h"
#include "training/flight_world.h"

namespace norvane::training {

struct MapView {
  Position centre;           // the world point at the middle of the view
  double pixelsPerNm = 100;  // across; down it is this times the aspect ratio
  double aspectRatio = 1;
  int left = 1, top = 1, right = 638, bottom = 254;  // inside the map frame
};

// The view that shows `area` with a margin all round, inside the map frame of this screen.
MapView fitMap(const Run& run, const grading::Area& area, double marginNm);
ScreenPoint toScreen(const MapView& view, const Position& place);

// Clears inside the map frame and draws the frame again; later drawing is clipped to the view.
void clearMap(Run& run, const MapView& view);
// The stations, the selected one white, each with its name.
void drawMapStations(Run& run, const MapView& view, const std::vector<grading::Station>& stations,
                     int selected);
void drawMapPolyline(Run& run, const MapView& view, const grading::Polyline& line, int colour,
                     LineStyle style);
// A bar of a round number of miles at the bottom right, with its length written above it.
void drawScaleBar(Run& run, const MapView& view);
// The selected course through the station, dashed, the whole width of the map.
void drawCourseLine(Run& run, const MapView& view, const Position& station, double course);
// The aircraft over everything else on the map; gives the pixels it covers, for taking it off.
LineRuns drawMapAircraft(Run& run, const MapView& view, const Aircraft& aircraft);
// Takes the aircraft off again: its pixels as `under`, the frame before it was drawn, held them.
void eraseMapAircraft(Run& run, const MapView& view, const LineRuns& drawn,
                      const Framebuffer& under);
// A caption at the bottom left of the map.
void writeMapCaption(Run& run, const MapView& view, std::string_view text, int colour);
// The full-screen viewport again.
void leaveMap(Run& run);

}  // namespace norvane::training
