/*
 * Shows the graded flight as a picture over a table and returns what the pilot chooses to do next.
 * showDebrief clears the screen, draws the map with the ideal path, the flown track and the
 * events' marks, then the criteria below the map, and waits for a key. For an approach the map
 * area is split, the plan view above and the profile beneath. The picture and the table read the
 * same grade and change nothing in it, and the chosen action is left to the caller.
 */
#include "debrief_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/message_line.h"
#include "grading/debrief_data.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "training/debrief_layout.h"
#include "training/fitted_text.h"
#include "training/map_view.h"
#include "training/menu_screen.h"
#include "training/profile_view.h"
#include "training/source_labels.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {

namespace {

using grading::EventKind;

constexpr int kBandColour = kDarkGrey;
constexpr int kPathColour = kWhite;
constexpr int kTrackColour = kYellow;
constexpr int kPassColour = kLightGreen;
constexpr int kFailColour = kLightRed;
// For what carries no verdict: advisory criteria, an abandoned flight, and the page's plain texts.
constexpr int kShownOnlyColour = kLightGrey;
constexpr int kHeadingColour = kLightCyan;

constexpr int kTextLeft = 4;  // the page's texts, and the legend's within the map
// An event's mark on the map: a small circle, its letter up and to the right of it.
constexpr int kMarkRadius = 3;
constexpr int kMarkLetterRight = 5;
constexpr int kMarkLetterAbove = 10;
// The flight fills the map but for a margin of this share of its size, and at least this.
constexpr double kMapMarginShare = 0.08;
constexpr double kLeastMapMarginNm = 0.3;

}  // namespace

// Letter and colour work together, and case counts. T is level-off in green, roll-out in blue and
// a step-down fix in yellow; U is a failed instrument and u a restored one. The two V marks look
// alike, and their names in the legend tell them apart. A new kind needs a case here to get a mark
// of its own.
EventMark eventMark(EventKind kind) {
  switch (kind) {
    case EventKind::Established:
      return {'E', kLightGreen};
    case EventKind::StationPassage:
      return {'S', kLightCyan};
    case EventKind::EntryBegan:
      return {'B', kLightMagenta};
    case EventKind::EntryJoined:
      return {'J', kLightMagenta};
    case EventKind::EntryFlown:
      return {'F', kLightMagenta};
    case EventKind::OutboundTiming:
      return {'O', kLightBlue};
    case EventKind::InboundTurn:
      return {'I', kLightBlue};
    case EventKind::ArcTurn:
      return {'A', kLightMagenta};
    case EventKind::FinalTurn:
      return {'L', kLightMagenta};
    case EventKind::Answered:
      return {'?', kWhite};
    case EventKind::OvershootPeak:
      return {'X', kLightRed};
    case EventKind::Largest:
      return {'D', kLightRed};
    case EventKind::LocalizerAlive:
      return {'V', kLightGreen};
    case EventKind::GlideslopeCapture:
      return {'G', kLightGreen};
    case EventKind::DecisionAltitude:
      return {'H', kYellow};
    case EventKind::MissedApproach:
      return {'M', kLightMagenta};
    case EventKind::LevelOff:
      return {'T', kLightGreen};
    case EventKind::FixCrossed:
      return {'C', kYellow};
    case EventKind::WindChange:
      return {'W', kWhite};
    case EventKind::WindShownOrHidden:
      return {'w', kWhite};
    case EventKind::Reposition:
      return {'R', kWhite};
    case EventKind::VorFailed:
    case EventKind::AdfFailed:
    case EventKind::DmeFailed:
    case EventKind::HeadingFailed:
      return {'U', kLightRed};
    case EventKind::VorRestored:
    case EventKind::AdfRestored:
    case EventKind::DmeRestored:
    case EventKind::HeadingRestored:
      return {'u', kLightGreen};
    case EventKind::FailureReported:
      return {'N', kYellow};
    case EventKind::RolledOut:
      return {'T', kLightBlue};
    case EventKind::FinalCourseAlive:
      return {'V', kLightGreen};
    case EventKind::FinalApproachFix:
      return {'K', kYellow};
    case EventKind::StepDownFix:
      return {'T', kYellow};
    case EventKind::MissedApproachPoint:
      return {'P', kYellow};
  }
  // A kind outside the cases still shows on the map, as a white star.
  return {'*', kWhite};
}

namespace {

// The box around the flight: every sample, and what the flight's map showed.
grading::Area flightArea(const grading::Exercise& exercise, grading::Standard standard,
                         const grading::Track& track) {
  // Starting from the exercise's own area gives a box even for a track without samples; the
  // samples can widen it but not shrink it.
  grading::Area area = grading::exerciseArea(exercise, standard);
  for (const grading::TrackSample& s : track.samples) {
    area.southWest = {std::min(area.southWest.x, s.position.x),
                      std::min(area.southWest.y, s.position.y)};
    area.northEast = {std::max(area.northEast.x, s.position.x),
                      std::max(area.northEast.y, s.position.y)};
  }
  return area;
}

// The track as flown, broken at each reposition: the aircraft never flew the jump.
std::vector<grading::Polyline> flownLines(const grading::Track& track) {
  // Begins with one empty line so that back() is valid from the first sample on; a track without
  // samples gives back that single empty line.
  std::vector<grading::Polyline> lines{{}};
  std::size_t next = 0;  // the next change of the track to look at
  const auto& changes = track.instructorChanges;
  for (const grading::TrackSample& s : track.samples) {
    bool jumped = false;
    // Takes in each change up to this sample's time, moving forward once through both lists, which
    // relies on both being in order of time. A jump stays noted even if another kind of change
    // follows it before the sample. With a reposition at 40.0 and samples at 39.5 and 40.0, the
    // second sample starts a new line.
    for (; next < changes.size() && changes[next].time <= s.time; ++next)
      jumped = jumped || changes[next].kind == grading::ChangeKind::Reposition;
    // A reposition before the first sample starts no new line, as the current one is still empty.
    if (jumped && !lines.back().empty()) lines.emplace_back();
    lines.back().push_back(s.position);
  }
  return lines;
}

// The marks' names at the bottom left of the map, in as many lines as they need, each short of
// the scale bar at the bottom right.
void writeLegend(Run& run, const MapView& view, const std::vector<std::string>& entries) {
  constexpr int kScaleBarRoom = 160;  // pixels the scale bar and its label may take
  constexpr int kLineHeight = 10;
  // A map 639 pixels across leaves 479 for the legend, which is 59 characters of the 8x8 font.
  const int width = view.right - view.left - kScaleBarRoom;
  std::vector<std::string> lines{""};
  for (const std::string& entry : entries) {
    const std::string joined = lines.back().empty() ? entry : lines.back() + "  " + entry;
    // An entry wider than the whole line still goes on a line by itself: without the test for an
    // empty line, an empty one would be left before it.
    if (!lines.back().empty() && Graphics::textWidth(joined) > width) {
      lines.push_back(entry);
    } else {
      lines.back() = joined;
    }
  }
  run.g.setViewPort(view.left, view.top, view.right, view.bottom, true);
  run.g.setColor(kShownOnlyColour);
  // Counted from the top of the view, as the viewport's origin is its corner. More lines start
  // higher up, so the last one keeps its place at the bottom.
  int y = view.bottom - view.top - kLineHeight * static_cast<int>(lines.size());
  for (const std::string& line : lines) {
    run.g.outTextXY(kTextLeft, y, line);
    y += kLineHeight;
  }
}

// The map's share that the plan view keeps above an approach's profile.
constexpr double kPlanViewShare = 0.6;

// The view that shows `area` with its margin above `bottom`, the rest of the map being the
// profile's.
MapView fitAbove(const Run& run, const grading::Area& area, double marginNm, int bottom) {
  // fitMap fills in the view for the full map; the new bottom then makes its scale too large, so
  // the scale is worked out again from the height that remains.
  MapView view = fitMap(run, area, marginNm);
  view.bottom = bottom;
  // The least extent of 0.1 nm keeps the divisor above zero for an area without width or height,
  // whatever the margin. The margin counts on both sides.
  const double width = std::max(area.northEast.x - area.southWest.x, 0.1) + 2 * marginNm;
  const double height = std::max(area.northEast.y - area.southWest.y, 0.1) + 2 * marginNm;
  // The smaller scale wins, so the area fits both ways. If 600 pixels must hold 10 nm across and
  // 200 pixels 5 nm upwards at an aspect ratio of 1, the choice is between 60 and 40 pixels to the
  // mile, and 40 is taken.
  view.pixelsPerNm = std::min((view.right - view.left) / width,
                              (view.bottom - view.top) / (height * view.aspectRatio));
  return view;
}

// Later drawing covers earlier: the band lies lowest, then the ideal path, the stations, the flown
// track, the marks, and last the scale bar and the legend.
void drawFlightPicture(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                       const grading::Track& track, const grading::Grade& grade) {
  const grading::Area area = flightArea(exercise, standard, track);
  const double size =
      std::max(area.northEast.x - area.southWest.x, area.northEast.y - area.southWest.y);
  // An area 20 nm across gets a margin of 1.6 nm; one of 2 nm would get 0.16 and takes the least
  // margin, 0.3, instead.
  const double margin = std::max(kLeastMapMarginNm, size * kMapMarginShare);
  const std::optional<grading::ApproachProfile> profile =
      grading::approachProfile(exercise, standard, track, grade);
  MapView view = fitMap(run, area, margin);
  if (profile) {
    view = fitAbove(run, area, margin,
                    view.top + static_cast<int>((view.bottom - view.top) * kPlanViewShare));
    // The whole map is cleared first: the plan view's own clearing keeps to its part.
    clearMap(run, fitMap(run, area, margin));
  }
  clearMap(run, view);
  for (const grading::Polyline& edge : grade.ideal.band)
    drawMapPolyline(run, view, edge, kBandColour, LineStyle::Solid);
  for (const grading::Polyline& path : grade.ideal.path)
    drawMapPolyline(run, view, path, kPathColour, LineStyle::Centre);
  drawMapStations(run, view, exercise.stations, 0);
  for (const grading::Polyline& flown : flownLines(track))
    drawMapPolyline(run, view, flown, kTrackColour, LineStyle::Solid);
  std::vector<std::string> legend;
  for (const grading::Event& event : grade.events) {
    const EventMark mark = eventMark(event.kind);
    const ScreenPoint p = toScreen(view, event.place);
    run.g.setViewPort(view.left, view.top, view.right, view.bottom, true);
    run.g.setColor(mark.colour);
    // toScreen gives places on the whole screen, while drawing inside the viewport counts from its
    // corner, so the corner is subtracted. The viewport also clips a mark at the map's edge.
    run.g.circle(p.x - view.left, p.y - view.top, kMarkRadius);
    run.g.outTextXY(p.x - view.left + kMarkLetterRight, p.y - view.top - kMarkLetterAbove,
                    std::string(1, mark.letter));
    const std::string entry =
        std::string(1, mark.letter) + " " + std::string(eventName(event.kind));
    // Compares letter and name together: an event that happens twice is listed once, while two
    // kinds sharing a letter each get their entry. The order is that of first appearance.
    if (std::find(legend.begin(), legend.end(), entry) == legend.end()) legend.push_back(entry);
  }
  drawScaleBar(run, view);
  writeLegend(run, view, legend);
  // The dividing line and the profile below are placed in whole-screen coordinates, so the map's
  // viewport has to be left first.
  leaveMap(run);
  if (profile) {
    run.g.setColor(kShownOnlyColour);
    run.g.line(view.left, view.bottom + 1, view.right, view.bottom + 1);
    drawProfile(run, *profile,
                {view.left + 4, view.bottom + 4, view.right - 4, run.display.mapBottomY - 4});
  }
}

// A unit follows a number but not words: "12.5" with "deg" becomes "12.5 deg", while a text ending
// in a letter stays as it is. The cast is needed because isdigit is undefined for a negative char.
std::string withUnit(const std::string& text, const std::string& unit) {
  if (unit.empty() || text.empty() || !std::isdigit(static_cast<unsigned char>(text.back())))
    return text;
  return text + " " + unit;
}

// The table's columns, in characters; a cell too long for its column goes on in the next line
// of the row, broken between words, so nothing is cut.
constexpr std::array<std::size_t, 5> kColumns{grading::kDisplayNameWidth, 10, 20, 9, 6};

// Fills each line with as many words as fit. At a width of 10, "advisory limit here" gives
// "advisory" and "limit here", the second being exactly 10 long. An empty text gives one empty
// line, so a cell has at least one. The width must be above zero, or the splitting of a long word
// would never end.
std::vector<std::string> wrappedCell(const std::string& text, std::size_t width) {
  std::vector<std::string> lines{""};
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find(' ', begin);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(begin, end - begin);
    begin = end + 1;
    // At a width of 6, a word of 13 letters becomes pieces of 6, 6 and 1. The last piece stays in
    // word and goes on the fresh line below, where the next word may join it.
    while (word.size() > width) {  // a word longer than the column is broken within it
      if (!lines.back().empty()) lines.emplace_back();
      lines.back() = word.substr(0, width);
      word = word.substr(width);
      lines.emplace_back();
    }
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(word);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
  }
  return lines;
}

// The row is as tall as its tallest cell, and shorter cells are filled up with blanks so that the
// columns stay in line. wrappedCell keeps each piece within its column, so the resize pads and
// does not cut.
std::vector<std::string> tableRow(const std::array<std::string, 5>& cells) {
  std::array<std::vector<std::string>, 5> wrapped;
  std::size_t height = 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    wrapped[i] = wrappedCell(cells[i], kColumns[i]);
    height = std::max(height, wrapped[i].size());
  }
  std::vector<std::string> lines;
  for (std::size_t line = 0; line < height; ++line) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      std::string cell = line < wrapped[i].size() ? wrapped[i][line] : "";
      cell.resize(kColumns[i], ' ');
      text += cell + (i + 1 < cells.size() ? " " : "");
    }
    // Blanks at the end are dropped, so a line ends with its last visible character.
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    lines.push_back(text);
  }
  return lines;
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
               const grading::Grade& grade, const DebriefNote& note) {
  Graphics& g = run.g;
  const int step = debriefRowPixels(run.display.adapterKind);
  int y = run.display.mapBottomY + kDebriefSectionGap;
  std::string overall(grading::overallName(grade.overall));
  std::transform(overall.begin(), overall.end(), overall.begin(), ::toupper);
  g.setColor(overallColour(grade.overall));
  g.outTextXY(kTextLeft, y, overall);
  g.setColor(kHeadingColour);
  g.outTextXY(kTextLeft + Graphics::textWidth(overall + "  "), y,
              std::string(standardLongName(standard)) + "  " + grading::exerciseCode(exercise));
  y += step;
  g.setColor(kShownOnlyColour);
  // Taking the first line is enough because the titles after the first each fit their column, as
  // does "Criterion" if the name column has 9 characters or more.
  g.outTextXY(kTextLeft, y, tableRow({"Criterion", "Flown", "Limit", "Source", "Result"}).front());
  y += step;
  // The limit for the rows, above the note and the keys. With getMaxY() at 479 and rows of 11
  // pixels it is 455; the note starts at 457 and the keys at 468.
  const int lastRow = g.getMaxY() - 2 * step - 2;
  // Used both to count the lines and to draw them, so the test for room and the drawing agree on
  // how each row wraps. The star marks a criterion that does not count towards the grade.
  const auto linesOf = [](const grading::Criterion& c) {
    const bool counts = c.role == grading::Role::Graded;
    const std::string result = std::string(grading::resultName(c.passed)) + (counts ? "" : "*");
    return tableRow({std::string(grading::criterionSpec(c.id).displayName),
                     withUnit(c.valueText, c.unit), withUnit(c.limitText, c.unit),
                     std::string(shortSourceName(c.source)), result});
  };
  // A table longer than the room (an approach with its hold) shows the failed criteria first,
  // and says how many it leaves out.
  std::vector<const grading::Criterion*> rows;
  std::size_t allLines = 0;
  for (const grading::Criterion& c : grade.criteria) {
    rows.push_back(&c);
    allLines += linesOf(c).size();
  }
  if (y + step * static_cast<int>(allLines) > lastRow)
    std::stable_partition(rows.begin(), rows.end(),
                          [](const grading::Criterion* c) { return !c->passed; });
  std::size_t shown = 0;
  for (const grading::Criterion* c : rows) {
    const std::vector<std::string> lines = linesOf(*c);
    // A row is shown whole or not at all. Stopping at the first that does not fit, even if a
    // shorter one follows, keeps the shown rows at the front of the list, which the footnote's
    // counts depend on.
    if (y + step * static_cast<int>(lines.size()) > lastRow) break;
    const bool counts = c->role == grading::Role::Graded;
    g.setColor(counts ? (c->passed ? kPassColour : kFailColour) : kShownOnlyColour);
    for (const std::string& line : lines) {
      g.outTextXY(kTextLeft, y, line);
      y += step;
    }
    ++shown;
  }
  g.setColor(kShownOnlyColour);
  std::string footnote = "* advisory: shown and coached, not counted";
  if (shown < rows.size()) {
    // Looks at the rows left out, from `shown` onwards. With 14 rows and 11 shown, one of the
    // others failed, the footnote adds "; 3 more not shown (1 failed)". As failed rows come first
    // in a table that is too long, a count here means that the failed rows alone did not all fit.
    const auto failed = std::count_if(rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(),
                                      [](const grading::Criterion* c) { return !c->passed; });
    footnote += "; " + std::to_string(rows.size() - shown) + " more not shown" +
                (failed > 0 ? " (" + std::to_string(failed) + " failed)" : "");
  }
  g.outTextXY(kTextLeft, y, footnote);
  // The reason stays whole on one line: a long path is what gets shortened.
  if (note.failure) g.setColor(kFailColour);
  // With getMaxX() at 639 and characters 8 pixels wide, 636 pixels give 79 columns.
  const std::size_t columns =
      static_cast<std::size_t>((g.getMaxX() + 1 - kTextLeft) / Graphics::textWidth(" "));
  g.outTextXY(kTextLeft, g.getMaxY() - 2 * step, fitToColumns(note.text, columns));
  g.setColor(kPassColour);
  g.outTextXY(kTextLeft, g.getMaxY() - step,
              "[R] again [ENTER] new [D] details [V] replay [S] save [ESC] menu");
}

}  // namespace

// The page is drawn once, before the loop, and keys without an action are ignored. Each choice
// returns at once, so to show the page again after the details or a replay, the caller has to call
// this again.
DebriefAction showDebrief(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                          const grading::Track& track, const grading::Grade& grade,
                          const DebriefNote& note) {
  run.machine.showKeyScreen(kDebriefKeyScreen);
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
