// The flight's screen: the trainer's panel and the exercise's map with its template, stations,
// course line, the aircraft when shown, and a caption. The live flight and its replay draw
// through it alike, so the replay's panel at a pass is the live panel at that pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/standards.h"
#include "sim/run.h"
#include "training/map_view.h"
#include "training/trainer_panel.h"
#include "training/trainer_state.h"

namespace norvane::training {

class FlightScreen {
 public:
  FlightScreen(Run& run, const grading::Exercise& exercise, grading::Standard standard,
               AdfCard card);

  // The panel's frame, before the first pass.
  void drawPanel();

  // The heading in three digits over its indicator, or not (the default).
  void showHeadingReadout(bool shown) {
    headingReadout_ = shown;
    drawn_.reset();
  }

  // The instructor's cursor drawn on the map in place of the aircraft, or none. Told in every
  // pass; only a change of it has the screen drawn again.
  void showCursor(const std::optional<Aircraft>& cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    drawn_.reset();
  }

  // Points of the track (by index) that its line does not join to the point before: where the
  // instructor put the aircraft anew, which it never flew between.
  void breakTrackBefore(std::vector<std::size_t> points) {
    trackBreaks_ = std::move(points);
    drawn_.reset();
  }

  // The part of the world the map shows.
  grading::Area mapArea() const;

  // The panel and the map for `state`; the map is drawn again only when what it shows changes.
  // `track`, when given, is the track flown so far, drawn on the map (the replay's).
  void draw(const TrainerState& state, const std::string& caption,
            const grading::Polyline* track = nullptr);

 private:
  // What the map shows; it is drawn again whenever any of it changes.
  struct MapPicture {
    bool aircraftShown = false;
    int aircraftX = 0;
    int aircraftY = 0;
    int aircraftHeading = 0;
    bool courseShown = false;
    int course = 0;
    int selected = 0;
    std::string caption;
    bool operator==(const MapPicture&) const = default;
  };

  // Whether the maps differ only in the aircraft's place or heading.
  static bool onlyTheAircraftMoved(const MapPicture& shown, const MapPicture& wanted);
  void drawMap(const TrainerState& state);
  void drawTrack(const grading::Polyline& track, std::size_t from);

  Run& run_;
  const grading::Exercise& exercise_;
  AdfCard card_;
  MapView view_;
  grading::IdealPath planned_;
  PanelMemory panel_;
  MapPicture map_;
  bool mapDrawn_ = false;
  Framebuffer mapUnderAircraft_;  // the screen as the map was drawn, before the aircraft
  LineRuns aircraftDrawn_;        // the aircraft's pixels on the map
  std::size_t trackDrawn_ = 0;    // points of the track on the map
  bool headingReadout_ = false;
  std::optional<Aircraft> cursor_;
  std::vector<std::size_t> trackBreaks_;
  // The state and caption last drawn without a track: drawing them again changes nothing.
  struct Drawn {
    TrainerState state;
    std::string caption;
  };
  std::optional<Drawn> drawn_;
};

}  // namespace norvane::training
