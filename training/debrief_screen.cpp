#include "debrief_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "display/message_line.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "training/map_view.h"
#include "training/menu_screen.h"
#include "training/source_labels.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

using grading::EventKind;

constexpr int kBandColour = kDarkGrey;
constexpr int kPathColour = kWhite;
constexpr int kTrackColour = kYellow;
constexpr int kPassColour = kLightGreen;
constexpr int kFailColour = kLightRed;
constexpr int kShownOnlyColour = kLightGrey;
constexpr int kHeadingColour = kLightCyan;

struct EventMark {
  char letter;
  int colour;
};

EventMark markOf(EventKind kind) {
  switch (kind) {
    case EventKind::Established:
      return {'E', 10};
    case EventKind::StationPassage:
      return {'S', 11};
    case EventKind::EntryBegan:
      return {'B', 13};
    case EventKind::EntryFlown:
      return {'F', 13};
    case EventKind::OutboundTiming:
      return {'O', 9};
    case EventKind::InboundTurn:
      return {'I', 9};
    case EventKind::ArcTurn:
      return {'A', 13};
    case EventKind::FinalTurn:
      return {'L', 13};
    case EventKind::Answered:
      return {'?', 15};
    case EventKind::OvershootPeak:
      return {'X', kLightRed};
    case EventKind::Largest:
      return {'D', kLightRed};
  }
  return {'*', 15};
}

// The box around the flight: every sample, and what the flight's map showed.
grading::Area flightArea(const grading::Exercise& exercise, grading::Standard standard,
                         const grading::Track& track) {
  grading::Area area = grading::exerciseArea(exercise, standard);
  for (const grading::TrackSample& s : track.samples) {
    area.southWest = {std::min(area.southWest.x, s.position.x),
                      std::min(area.southWest.y, s.position.y)};
    area.northEast = {std::max(area.northEast.x, s.position.x),
                      std::max(area.northEast.y, s.position.y)};
  }
  return area;
}

void drawFlightPicture(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                       const grading::Track& track, const grading::Grade& grade) {
  const grading::Area area = flightArea(exercise, standard, track);
  const double size =
      std::max(area.northEast.x - area.southWest.x, area.northEast.y - area.southWest.y);
  const MapView view = fitMap(run, area, std::max(0.3, size * 0.08));
  clearMap(run, view);
  for (const grading::Polyline& edge : grade.ideal.band)
    drawMapPolyline(run, view, edge, kBandColour, LineStyle::Solid);
  for (const grading::Polyline& path : grade.ideal.path)
    drawMapPolyline(run, view, path, kPathColour, LineStyle::Centre);
  drawMapStations(run, view, exercise.stations, 0);
  grading::Polyline flown;
  flown.reserve(track.samples.size());
  for (const grading::TrackSample& s : track.samples)
    flown.push_back(s.position);
  drawMapPolyline(run, view, flown, kTrackColour, LineStyle::Solid);
  std::string legend;
  for (const grading::Event& event : grade.events) {
    const EventMark mark = markOf(event.kind);
    const ScreenPoint p = toScreen(view, event.place);
    run.g.setViewPort(view.left, view.top, view.right, view.bottom, true);
    run.g.setColor(mark.colour);
    run.g.circle(p.x - view.left, p.y - view.top, 3);
    run.g.outTextXY(p.x - view.left + 5, p.y - view.top - 10, std::string(1, mark.letter));
    const std::string entry =
        std::string(1, mark.letter) + " " + std::string(eventName(event.kind));
    if (legend.find(entry) == std::string::npos) legend += (legend.empty() ? "" : "  ") + entry;
  }
  drawScaleBar(run, view);
  writeMapCaption(run, view, legend, kShownOnlyColour);
  leaveMap(run);
}

std::string withUnit(const std::string& text, const std::string& unit) {
  if (unit.empty() || text.empty() || !std::isdigit(static_cast<unsigned char>(text.back())))
    return text;
  return text + " " + unit;
}

std::string tableLine(const std::string& name, const std::string& value, const std::string& limit,
                      const std::string& source, const std::string& result) {
  char text[128];
  std::snprintf(text, sizeof text, "%-30.30s %-10.10s %-20.20s %-9.9s %s", name.c_str(),
                value.c_str(), limit.c_str(), source.c_str(), result.c_str());
  return text;
}

int overallColour(grading::Overall overall) {
  switch (overall) {
    case grading::Overall::Passed:
      return kPassColour;
    case grading::Overall::Failed:
      return kFailColour;
    case grading::Overall::Abandoned:
      return kShownOnlyColour;
  }
  return kShownOnlyColour;
}

void drawTable(Run& run, const grading::Exercise& exercise, grading::Standard standard,
               const grading::Grade& grade, const std::string& note) {
  Graphics& g = run.g;
  const int step = run.display.adapterKind == Adapter::Vga ? 11 : 9;
  int y = run.display.mapBottomY + 4;
  std::string overall(grading::overallName(grade.overall));
  std::transform(overall.begin(), overall.end(), overall.begin(), ::toupper);
  g.setColor(overallColour(grade.overall));
  g.outTextXY(4, y, overall);
  g.setColor(kHeadingColour);
  g.outTextXY(4 + Graphics::textWidth(overall + "  "), y,
              std::string(standardLongName(standard)) + "  " + grading::exerciseCode(exercise));
  y += step;
  g.setColor(kShownOnlyColour);
  g.outTextXY(4, y, tableLine("Criterion", "Flown", "Limit", "Source", "Result"));
  y += step;
  const int lastRow = g.getMaxY() - 2 * step - 2;
  for (const grading::Criterion& c : grade.criteria) {
    if (y > lastRow - step) break;
    const bool counts = c.role == grading::Role::Graded;
    g.setColor(counts ? (c.passed ? kPassColour : kFailColour) : kShownOnlyColour);
    const std::string result = std::string(c.passed ? "pass" : "fail") + (counts ? "" : "*");
    g.outTextXY(4, y,
                tableLine(c.name, withUnit(c.valueText, c.unit), withUnit(c.limitText, c.unit),
                          std::string(shortSourceName(c.source)), result));
    y += step;
  }
  g.setColor(kShownOnlyColour);
  g.outTextXY(4, y, "* advisory or the trainer's own: shown, not counted");
  g.outTextXY(4, g.getMaxY() - 2 * step, note);
  g.setColor(kPassColour);
  g.outTextXY(4, g.getMaxY() - step,
              "[R] again [ENTER] new [D] details [V] replay [S] save [ESC] menu");
}

}  // namespace

DebriefAction showDebrief(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                          const grading::Track& track, const grading::Grade& grade,
                          const std::string& note) {
  clearWholeScreen(run);
  drawFlightPicture(run, exercise, standard, track, grade);
  drawTable(run, exercise, standard, grade, note);
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == 'R') return DebriefAction::Again;
    if (code == key::kEnter) return DebriefAction::NewOfType;
    if (code == key::kEsc) return DebriefAction::Menu;
    if (code == 'D') return DebriefAction::Details;
    if (code == 'V') return DebriefAction::Replay;
    if (code == 'S') return DebriefAction::Save;
  }
}

}  // namespace norvane::training
