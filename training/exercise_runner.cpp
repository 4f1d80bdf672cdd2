#include "exercise_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "grading/grade.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "training/map_view.h"
#include "training/pilot_controls.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

constexpr int kCaptionColour = kYellow;
constexpr int kCodeColour = kDarkGrey;
constexpr int kTemplateColour = kLightGrey;
constexpr std::size_t kAnswerLength = 6;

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

// The minutes the pilot types in time and distance, while the world waits.
struct AnswerEntry {
  bool open = false;
  double time = 0;
  std::string text;
};

class Flight {
 public:
  Flight(Run& run, const grading::Exercise& exercise, const FlightSetup& setup)
      : run_(run),
        exercise_(exercise),
        setup_(setup),
        state_(startState(exercise)),
        view_(fitMap(run, grading::exerciseArea(exercise, setup.standard), 0.5)),
        planned_(grading::plannedPath(exercise, setup.standard)) {}

  FlownExercise fly() {
    drawTrainerPanel(run_, panel_);
    record();
    for (;;) {
      takeKey();
      if (state_.endRequested) break;
      if (!state_.stick.keyboardControl) steerFromStick(state_, run_.machine.readJoystick());
      if (!state_.paused && !answer_.open) advance();
      if (finished_) break;
      drawScreen();
      if (setup_.watcher) setup_.watcher(exercise_, state_);
      run_.machine.endPass();
    }
    if (state_.passes % kPassesPerSecond != 0) record();
    FlownExercise flown;
    flown.track = std::move(track_);
    flown.abandoned = state_.endRequested;
    return flown;
  }

 private:
  const grading::Station& selectedStation() const {
    return exercise_.stations[static_cast<std::size_t>(state_.selectedStation)];
  }

  void takeKey() {
    if (!run_.machine.keyPressed()) return;
    // An extended key does nothing in the trainer; its scan code is used up with it.
    const std::uint8_t code = readPlainKey(run_);
    if (code == key::kExtended) return;
    if (answer_.open) {
      typeAnswer(code);
      return;
    }
    switch (applyPilotKey(state_, code)) {
      case KeyEffect::NextStation:
        state_.selectedStation =
            (state_.selectedStation + 1) % static_cast<int>(exercise_.stations.size());
        break;
      case KeyEffect::Calibrate:
        calibrateStick(state_.stick, run_.machine.readJoystick());
        break;
      case KeyEffect::Answer:
        answer();
        break;
      default:
        break;
    }
  }

  void answer() {
    const double now = flightSeconds(state_);
    if (exercise_.type == grading::ExerciseType::Orientation) {
      track_.answers.push_back({now, state_.obs});
      char text[32];
      std::snprintf(text, sizeof text, "RADIAL %03d ENTERED", static_cast<int>(state_.obs));
      message_ = text;
    } else if (exercise_.type == grading::ExerciseType::TimeDistance) {
      answer_ = {true, now, ""};
    }
  }

  void typeAnswer(std::uint8_t code) {
    if (code == key::kEsc) {
      answer_.open = false;
    } else if (code == key::kBackspace) {
      if (!answer_.text.empty()) answer_.text.pop_back();
    } else if (code == key::kEnter) {
      answer_.open = false;
      if (const auto minutes = minutesOf(answer_.text)) {
        track_.answers.push_back({answer_.time, *minutes});
        message_ = "ANSWER " + answer_.text + " MIN";
        checkTask();
      }
    } else if (((code >= '0' && code <= '9') || code == '.') &&
               answer_.text.size() < kAnswerLength) {
      answer_.text += static_cast<char>(code);
    }
  }

  static std::optional<double> minutesOf(const std::string& text) {
    if (text.empty() || text == ".") return std::nullopt;
    if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
    return std::stod(text);
  }

  void advance() {
    stepAircraft(state_.aircraft, state_.wind);
    ++state_.passes;
    if (state_.stopwatch.running) ++state_.stopwatch.passes;
    if (state_.passes % kPassesPerSecond == 0) {
      record();
      checkTask();
      if (flightSeconds(state_) >= exercise_.timeLimitSeconds) finished_ = true;
    }
  }

  void checkTask() {
    if (grading::taskDone(exercise_, setup_.standard, track_)) finished_ = true;
  }

  void record() {
    const Aircraft& a = state_.aircraft;
    track_.samples.push_back({flightSeconds(state_), a.position, a.heading, a.airspeed, a.turnRate,
                              state_.wind, state_.obs, state_.selectedStation,
                              state_.mapAircraftOn});
  }

  std::string caption() const {
    if (answer_.open) return "MINUTES TO STATION: " + answer_.text + "_";
    if (state_.paused) return "PAUSED - P TO GO ON";
    return message_;
  }

  void drawScreen() {
    const PanelReadings readings = readPanel(run_, state_, selectedStation(), exercise_.windHidden);
    updateTrainerPanel(run_, panel_, readings, setup_.card);

    MapPicture picture;
    picture.aircraftShown = state_.mapAircraftOn;
    if (picture.aircraftShown) {
      const ScreenPoint at = toScreen(view_, state_.aircraft.position);
      picture.aircraftX = at.x;
      picture.aircraftY = at.y;
      picture.aircraftHeading = readings.heading;
    }
    picture.courseShown = state_.omniOn;
    picture.course = readings.obs;
    picture.selected = state_.selectedStation;
    picture.caption = caption();
    if (mapDrawn_ && picture == map_) return;
    map_ = picture;
    mapDrawn_ = true;
    drawMap();
  }

  void drawMap() {
    clearMap(run_, view_);
    for (const grading::Polyline& line : planned_.path)
      drawMapPolyline(run_, view_, line, kTemplateColour, LineStyle::Centre);
    if (map_.courseShown && selectedStation().sendsVor())
      drawCourseLine(run_, view_, selectedStation().place, map_.course);
    drawMapStations(run_, view_, exercise_.stations, map_.selected);
    drawScaleBar(run_, view_);
    if (map_.aircraftShown) drawMapAircraft(run_, view_, state_.aircraft);
    if (!map_.caption.empty()) {
      writeMapCaption(run_, view_, map_.caption, kCaptionColour);
    } else {
      writeMapCaption(run_, view_, grading::exerciseCode(exercise_), kCodeColour);
    }
    leaveMap(run_);
  }

  Run& run_;
  const grading::Exercise& exercise_;
  const FlightSetup& setup_;
  TrainerState state_;
  MapView view_;
  grading::IdealPath planned_;
  PanelMemory panel_;
  MapPicture map_;
  bool mapDrawn_ = false;
  AnswerEntry answer_;
  std::string message_;
  grading::Track track_;
  bool finished_ = false;
};

}  // namespace

TrainerState startState(const grading::Exercise& exercise) {
  TrainerState state;
  state.aircraft.position = exercise.startPlace;
  state.aircraft.heading = exercise.startHeading;
  state.aircraft.airspeed = exercise.startAirspeed;
  if (exercise.wind) state.wind = *exercise.wind;
  return state;
}

FlownExercise flyExercise(Run& run, const grading::Exercise& exercise, const FlightSetup& setup) {
  Flight flight(run, exercise, setup);
  return flight.fly();
}

}  // namespace norvane::training
