#include "training/flight_screen.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"
#include "platform/palette.h"

namespace norvane::training {
namespace {

constexpr int kCaptionColour = kYellow;
constexpr int kCodeColour = kDarkGrey;
constexpr int kTemplateColour = kLightGrey;
constexpr int kTrackColour = kYellow;
constexpr int kRunwayColour = kWhite;

}  // namespace

bool FlightScreen::onlyTheAircraftMoved(const MapPicture& shown, const MapPicture& wanted) {
  if (!shown.aircraftShown || !wanted.aircraftShown || shown == wanted) return false;
  MapPicture withTheAircraftShown = wanted;
  withTheAircraftShown.aircraftX = shown.aircraftX;
  withTheAircraftShown.aircraftY = shown.aircraftY;
  withTheAircraftShown.aircraftHeading = shown.aircraftHeading;
  return withTheAircraftShown == shown;
}

FlightScreen::FlightScreen(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                           AdfCard card)
    : run_(run),
      exercise_(exercise),
      card_(card),
      view_(fitMap(run, grading::exerciseArea(exercise, standard), 0.5)),
      planned_(grading::plannedPath(exercise, standard)) {}

void FlightScreen::drawPanel() {
  drawTrainerPanel(run_, panel_);
}

void FlightScreen::draw(const TrainerState& state, const std::string& caption,
                        const grading::Polyline* track) {
  const grading::Station& station =
      exercise_.stations[static_cast<std::size_t>(state.selectedStation)];
  PanelReadings readings = readPanel(run_, state, station, grading::stationIls(exercise_, station),
                                     exercise_.windHidden);
  readings.headingReadout = headingReadout_;
  // On the approach's NDB; a holding fix selected after it has the VOR back in its place.
  readings.adfInVorPlace =
      grading::flownOnTheAdf(exercise_) && &station == &grading::taskStation(exercise_);
  updateTrainerPanel(run_, panel_, readings, card_);

  MapPicture picture;
  picture.aircraftShown = state.mapAircraftOn;
  if (picture.aircraftShown) {
    const ScreenPoint at = toScreen(view_, state.aircraft.position);
    picture.aircraftX = at.x;
    picture.aircraftY = at.y;
    picture.aircraftHeading = readings.heading;
  }
  picture.courseShown = state.omniOn;
  picture.course = readings.obs;
  picture.selected = state.selectedStation;
  picture.caption = caption;
  const bool trackGoneBack = track && track->size() < trackDrawn_;
  if (mapDrawn_ && !track && onlyTheAircraftMoved(map_, picture)) {
    // The rest of the map stays: the old outline is taken off and the new one drawn.
    map_ = picture;
    eraseMapAircraft(run_, view_, aircraftDrawn_, mapUnderAircraft_);
    aircraftDrawn_ = drawMapAircraft(run_, view_, state.aircraft);
    leaveMap(run_);
  } else if (!mapDrawn_ || !(picture == map_) || trackGoneBack) {
    map_ = picture;
    mapDrawn_ = true;
    drawMap(state);
    trackDrawn_ = 0;
  }
  if (track && track->size() > trackDrawn_) {
    drawTrack(*track, trackDrawn_ == 0 ? 0 : trackDrawn_ - 1);
    trackDrawn_ = track->size();
  }
}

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
  aircraftDrawn_ = {};
  if (map_.aircraftShown) aircraftDrawn_ = drawMapAircraft(run_, view_, state.aircraft);
  leaveMap(run_);
}

void FlightScreen::drawTrack(const grading::Polyline& track, std::size_t from) {
  const grading::Polyline tail(track.begin() + static_cast<std::ptrdiff_t>(from), track.end());
  drawMapPolyline(run_, view_, tail, kTrackColour, LineStyle::Solid);
  leaveMap(run_);
}

}  // namespace norvane::training
