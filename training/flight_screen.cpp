/*
 * Draws one state of a flight as panel and map, redrawing no more than has changed. A call for the
 * state and caption drawn last returns at once; otherwise the panel is updated, and what the map
 * should show is gathered into a picture and compared with the one on screen. That comparison
 * picks between moving the aircraft's outline, redrawing the whole map, or leaving it alone. A
 * track comes last, over the map, and only its new points are added while the map below stays.
 */
#include "training/flight_screen.h"

#include <algorithm>

#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"
#include "platform/palette.h"
#include "training/instructor_station.h"

namespace norvane::training {
namespace {

constexpr int kCaptionColour = kYellow;
constexpr int kCodeColour = kDarkGrey;
constexpr int kTemplateColour = kLightGrey;
constexpr int kTrackColour = kYellow;
constexpr int kRunwayColour = kWhite;

}  // namespace

// Puts the shown aircraft's place and heading into a copy of the wanted picture and compares the
// rest, so a field added to the picture counts as a map change by itself. Equal pictures give
// false, as nothing needs moving.
bool FlightScreen::onlyTheAircraftMoved(const MapPicture& shown, const MapPicture& wanted) {
  if (!shown.aircraftShown || !wanted.aircraftShown || shown == wanted) return false;
  MapPicture withTheAircraftShown = wanted;
  withTheAircraftShown.aircraftX = shown.aircraftX;
  withTheAircraftShown.aircraftY = shown.aircraftY;
  withTheAircraftShown.aircraftHeading = shown.aircraftHeading;
  return withTheAircraftShown == shown;
}

// The exercise is held by reference and must outlive the screen. The map's scale is fitted here
// once, so it holds for the whole flight.
FlightScreen::FlightScreen(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                           AdfCard card)
    : run_(run),
      exercise_(exercise),
      card_(card),
      view_(fitMap(run, grading::exerciseArea(exercise, standard), 0.5)),
      planned_(grading::plannedPath(exercise, standard)) {}

void FlightScreen::drawPanel() {
  drawTrainerPanel(run_, panel_);
  drawn_.reset();
}

void FlightScreen::draw(const TrainerState& state, const std::string& caption,
                        const grading::Polyline* track) {
  // A pass that changes nothing (paused, or waiting for an answer) leaves the radios unread.
  if (!track && drawn_ && drawn_->state == state && drawn_->caption == caption) return;
  if (track) {
    // With a track nothing is remembered, so the next draw without one is not skipped.
    drawn_.reset();
  } else {
    // Assigned in place, so that a caption held keeps its storage.
    if (!drawn_) drawn_.emplace();
    drawn_->state = state;
    drawn_->caption = caption;
  }
  // A reference, not a copy: the ADF test below compares addresses.
  const grading::Station& station =
      exercise_.stations[static_cast<std::size_t>(state.selectedStation)];
  PanelReadings readings = readPanel(run_, state, station, grading::stationIls(exercise_, station),
                                     windHiddenOnPanel(exercise_, state));
  readings.headingReadout = headingReadout_;
  // On the approach's NDB; a holding fix selected after it has the VOR back in its place.
  readings.adfInVorPlace =
      grading::flownOnTheAdf(exercise_) && &station == &grading::taskStation(exercise_);
  updateTrainerPanel(run_, panel_, readings, card_);

  MapPicture picture;
  // The instructor's cursor stands in for the aircraft while a place is chosen.
  const Aircraft& shown = cursor_ ? *cursor_ : state.aircraft;
  picture.aircraftShown = state.mapAircraftOn || cursor_.has_value();
  if (picture.aircraftShown) {
    // The picture holds whole pixels, so a move too small to reach the next pixel leaves it equal
    // and the map untouched.
    const ScreenPoint at = toScreen(view_, shown.position);
    picture.aircraftX = at.x;
    picture.aircraftY = at.y;
    picture.aircraftHeading = cursor_ ? grading::displayDegrees(shown.heading) : readings.heading;
  }
  picture.courseShown = state.omniOn;
  picture.course = readings.obs;
  picture.selected = state.selectedStation;
  picture.caption = caption;
  // A shorter track means the replay went back; the line beyond its end can only go by drawing the
  // map anew.
  const bool trackGoneBack = track && track->size() < trackDrawn_;
  // Not with a track: the pixels kept under the aircraft were saved before the track was drawn, so
  // erasing with them would cut holes in its line.
  if (mapDrawn_ && !track && onlyTheAircraftMoved(map_, picture)) {
    // The rest of the map stays: the old outline is taken off and the new one drawn.
    map_ = picture;
    eraseMapAircraft(run_, view_, aircraftDrawn_, mapUnderAircraft_);
    aircraftDrawn_ = drawMapAircraft(run_, view_, shown);
    leaveMap(run_);
  } else if (!mapDrawn_ || !(picture == map_) || trackGoneBack) {
    map_ = picture;
    mapDrawn_ = true;
    drawMap(state);
    trackDrawn_ = 0;
  }
  if (track && track->size() > trackDrawn_) {
    // Starts one point back to join the new part to the old: with 40 points drawn, it begins at
    // index 39.
    drawTrack(*track, trackDrawn_ == 0 ? 0 : trackDrawn_ - 1);
    trackDrawn_ = track->size();
  }
}

// Reads the selection, course and caption from map_, so draw stores the new picture there first.
void FlightScreen::drawMap(const TrainerState& state) {
  const grading::Station& selected = exercise_.stations[static_cast<std::size_t>(map_.selected)];
  clearMap(run_, view_);
  for (const grading::Polyline& line : planned_.path)
    drawMapPolyline(run_, view_, line, kTemplateColour, LineStyle::Centre);
  if (const std::optional<grading::Ils> runway = grading::exerciseRunway(exercise_))
    drawMapPolyline(run_, view_, grading::runwayOutline(*runway), kRunwayColour, LineStyle::Solid);
  if (map_.courseShown && selected.sendsVor())
    drawCourseLine(run_, view_, selected.place, map_.course);
  drawMapStations(run_, view_, exercise_.stations, map_.selected);
  drawScaleBar(run_, view_);
  if (!map_.caption.empty()) {
    writeMapCaption(run_, view_, map_.caption, kCaptionColour);
  } else {
    writeMapCaption(run_, view_, grading::exerciseCode(exercise_), kCodeColour);
  }
  // What lies under the aircraft is kept, so that a move only redraws the outline.
  mapUnderAircraft_.pixels = run_.g.frame().pixels;
  // The old outline went with the cleared map; its pixels must not be erased later.
  aircraftDrawn_ = {};
  if (map_.aircraftShown)
    aircraftDrawn_ = drawMapAircraft(run_, view_, cursor_ ? *cursor_ : state.aircraft);
  leaveMap(run_);
}

grading::Area FlightScreen::mapArea() const {
  // Pixels to miles: 400 pixels across at 10 a mile give 20 nm each side. Upright, the scale is
  // also multiplied by the aspect ratio.
  const double halfWidth = (view_.right - view_.left) / 2.0 / view_.pixelsPerNm;
  const double halfHeight =
      (view_.bottom - view_.top) / 2.0 / (view_.pixelsPerNm * view_.aspectRatio);
  return {{view_.centre.x - halfWidth, view_.centre.y - halfHeight},
          {view_.centre.x + halfWidth, view_.centre.y + halfHeight}};
}

void FlightScreen::drawTrack(const grading::Polyline& track, std::size_t from) {
  std::size_t begin = from;
  // Draws the points from begin up to, but not including, end. With six points and a break before
  // point 3, points 0 to 2 and 3 to 5 become two lines, with nothing between 2 and 3.
  const auto drawUpTo = [&](std::size_t end) {
    const grading::Polyline part(track.begin() + static_cast<std::ptrdiff_t>(begin),
                                 track.begin() + static_cast<std::ptrdiff_t>(end));
    drawMapPolyline(run_, view_, part, kTrackColour, LineStyle::Solid);
    begin = end;
  };
  for (std::size_t point = from + 1; point < track.size(); ++point)
    if (std::find(trackBreaks_.begin(), trackBreaks_.end(), point) != trackBreaks_.end())
      drawUpTo(point);
  drawUpTo(track.size());
  leaveMap(run_);
}

}  // namespace norvane::training
