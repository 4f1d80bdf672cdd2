/*
 * Draws the map by turning world positions in nautical miles into pixels. fitMap picks scale and
 * centre, and toScreen converts places for all the drawing here. The drawing functions set the
 * clipping viewport themselves, so they subtract the view's left and top from screen coordinates;
 * that viewport stays in force until leaveMap. The aircraft's pixels are returned when it is
 * drawn, so that it can be taken off without redrawing the map.
 */
#include "map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/panel.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "sim/shape_table.h"

namespace norvane::training {

namespace {

constexpr int kFrameColour = kBlue;
constexpr int kSelectedColour = kWhite;
constexpr int kOtherColour = kLightGrey;
constexpr int kNameColour = kCyan;
constexpr int kScaleColour = kLightGrey;
constexpr int kCourseLineColour = kLightGrey;
constexpr int kAircraftColour = kLightRed;
// Screen coordinates far outside the view are held here, so no line arithmetic overflows.
constexpr double kFarAway = 20000;

// The clamp comes before the conversion, since a double outside int's range has no defined int
// value.
int screenCoordinate(double value) {
  return static_cast<int>(roundReal(std::clamp(value, -kFarAway, kFarAway)));
}

void setMapClip(Run& run, const MapView& view) {
  run.g.setViewPort(view.left, view.top, view.right, view.bottom, true);
}

// Lines in the world drawn with the view's clipping, in screen coordinates.
void worldLine(Run& run, const MapView& view, const Position& a, const Position& b) {
  const ScreenPoint p = toScreen(view, a);
  const ScreenPoint q = toScreen(view, b);
  run.g.line(p.x - view.left, p.y - view.top, q.x - view.left, q.y - view.top);
}

void drawStationSymbol(Run& run, const MapView& view, const grading::Station& station) {
  Graphics& g = run.g;
  const ScreenPoint s = toScreen(view, station.place);
  const int x = s.x - view.left;
  const int y = s.y - view.top;
  // Half the symbol's height in rows, scaled so that it keeps its shape: an aspect ratio of 0.75
  // gives 3, and it never falls below 2.
  const int h = std::max(2, static_cast<int>(roundReal(4 * view.aspectRatio)));
  if (station.sendsVor()) {
    // The VOR's rose in a DME's square.
    g.circle(x, y, 3);
    g.moveTo(x - 5, y - h - 1);
    g.lineTo(x + 5, y - h - 1);
    g.lineTo(x + 5, y + h + 1);
    g.lineTo(x - 5, y + h + 1);
    g.lineTo(x - 5, y - h - 1);
  }
  if (station.sendsNdb()) {
    // The NDB's ring of dots.
    for (int a = 0; a < 360; a += 30) {
      const ScreenPoint d = run.tables.tablePoint(x, y, a, 8);
      g.putPixel(d.x, d.y, g.getColor());
    }
    g.putPixel(x, y, g.getColor());
  }
}

// Takes the shortest listed length that covers at least 50 pixels. At 100 pixels a mile 0.25 gives
// 25 and is passed over, 0.5 gives 50 and is taken; below one pixel a mile none fits and 100 is
// used.
double niceScaleLength(double pixelsPerNm) {
  for (double nm : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
    if (nm * pixelsPerNm >= 50) return nm;
  }
  return 100.0;
}

}  // namespace

MapView fitMap(const Run& run, const grading::Area& area, double marginNm) {
  MapView view;
  view.aspectRatio = run.display.aspectRatio;
  view.left = 1;
  view.top = 1;
  view.right = run.g.getMaxX() - 1;
  view.bottom = run.display.mapBottomY - 1;
  // The floor of 0.1 keeps the divisions below from meeting zero when the area is a single point
  // or line and the margin is nothing.
  const double width = std::max(area.northEast.x - area.southWest.x, 0.1) + 2 * marginNm;
  const double height = std::max(area.northEast.y - area.southWest.y, 0.1) + 2 * marginNm;
  // The smaller scale wins, so both directions fit. For 20 by 10 miles, margins included, in 637
  // by 253 pixels at aspect ratio 1, across allows 31.85 and down 25.3, so 25.3 is used.
  view.pixelsPerNm = std::min((view.right - view.left) / width,
                              (view.bottom - view.top) / (height * view.aspectRatio));
  view.centre = {(area.southWest.x + area.northEast.x) / 2,
                 (area.southWest.y + area.northEast.y) / 2};
  return view;
}

ScreenPoint toScreen(const MapView& view, const Position& place) {
  const double middleX = (view.left + view.right) / 2.0;
  const double middleY = (view.top + view.bottom) / 2.0;
  // North is up while screen rows count downwards, so y is subtracted where x is added.
  return {
      screenCoordinate(middleX + (place.x - view.centre.x) * view.pixelsPerNm),
      screenCoordinate(middleY - (place.y - view.centre.y) * view.pixelsPerNm * view.aspectRatio)};
}

void clearMap(Run& run, const MapView& view) {
  Graphics& g = run.g;
  g.setWriteMode(WriteMode::Copy);
  // The frame is drawn under the full-screen viewport; the clip follows, so that the clearing
  // stays inside the frame.
  setScreenViewPort(g);
  drawMapFrame(run);
  setMapClip(run, view);
  g.clearViewPort();
  g.setColor(kFrameColour);
}

void drawMapStations(Run& run, const MapView& view, const std::vector<grading::Station>& stations,
                     int selected) {
  setMapClip(run, view);
  for (std::size_t i = 0; i < stations.size(); ++i) {
    // A negative index matches no station, so none is drawn as selected.
    run.g.setColor(static_cast<int>(i) == selected ? kSelectedColour : kOtherColour);
    drawStationSymbol(run, view, stations[i]);
    const ScreenPoint s = toScreen(view, stations[i].place);
    run.g.setColor(kNameColour);
    // Eleven pixels to the right clears both the square, 5 wide each side, and the ring of radius
    // 8.
    run.g.outTextXY(s.x - view.left + 11, s.y - view.top - 3, stations[i].name);
  }
}

void drawMapPolyline(Run& run, const MapView& view, const grading::Polyline& line, int colour,
                     LineStyle style) {
  setMapClip(run, view);
  run.g.setColor(colour);
  run.g.setLineStyle(style);
  // Starts from the second point, so a line of one point or none draws nothing.
  for (std::size_t i = 1; i < line.size(); ++i)
    worldLine(run, view, line[i - 1], line[i]);
  // The style outlasts this call, and the scale bar sets none of its own, so solid is put back.
  run.g.setLineStyle(LineStyle::Solid);
}

void drawScaleBar(Run& run, const MapView& view) {
  setMapClip(run, view);
  Graphics& g = run.g;
  const double nm = niceScaleLength(view.pixelsPerNm);
  const int length = static_cast<int>(roundReal(nm * view.pixelsPerNm));
  const int right = view.right - view.left - 8;
  const int y = view.bottom - view.top - 4;
  g.setColor(kScaleColour);
  g.line(right - length, y, right, y);
  g.line(right - length, y, right - length, y - 4);
  g.line(right, y, right, y - 4);
  char text[16];
  // Lengths under a mile need their decimals, as in "0.25 NM"; the longer ones are whole numbers.
  std::snprintf(text, sizeof text, nm < 1 ? "%.2g NM" : "%.0f NM", nm);
  g.outTextXY(right - length / 2 - Graphics::textWidth(text) / 2, y - 13, text);
}

void drawCourseLine(Run& run, const MapView& view, const Position& station, double course) {
  // Long enough to cross the whole view at any scale.
  const double reach = 2.0 * (view.right - view.left) / view.pixelsPerNm;
  drawMapPolyline(
      run, view,
      {grading::moved(station, course + 180, reach), grading::moved(station, course, reach)},
      kCourseLineColour, LineStyle::Centre);
}

LineRuns drawMapAircraft(Run& run, const MapView& view, const Aircraft& aircraft) {
  setMapClip(run, view);
  const ScreenPoint s = toScreen(view, aircraft.position);
  const int turn =
      kUpright + static_cast<int>(roundReal(grading::normalizeDegrees(aircraft.heading)));
  // The outline is centred on its own middle, not 7 pixels above it as on the dials.
  const auto outline = placeShape(run, kAircraftFirstRow, kAircraftPoints, s.x - view.left,
                                  s.y - view.top, 0.25, turn);
  std::vector<LineSegment> lines;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
    lines.push_back({outline[i].x, outline[i].y, outline[i + 1].x, outline[i + 1].y});
  // The runs are worked out first, then drawn and returned, so the erasing covers the same pixels
  // as the drawing.
  LineRuns drawn = run.g.traceLines(lines);
  run.g.setColor(kAircraftColour);
  run.g.drawLineRuns(drawn);
  return drawn;
}

void eraseMapAircraft(Run& run, const MapView& view, const LineRuns& drawn,
                      const Framebuffer& under) {
  // Needs the same view as the drawing, since the runs are relative to its corner.
  setMapClip(run, view);
  run.g.restoreLineRuns(drawn, under);
}

void writeMapCaption(Run& run, const MapView& view, std::string_view text, int colour) {
  setMapClip(run, view);
  run.g.setColor(colour);
  run.g.outTextXY(4, view.bottom - view.top - 10, text);
}

// Resets the viewport alone; colour and write mode stay as the last drawing left them.
void leaveMap(Run& run) {
  setScreenViewPort(run.g);
}

}  // namespace norvane::training
