#include "exercise_runner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "grading/exercise_type.h"
#include "grading/task_watch.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/real48.h"
#include "training/flight_screen.h"
#include "training/instructor_station.h"
#include "training/pilot_controls.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {

namespace {

constexpr std::size_t kAnswerLength = 6;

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
        state_(setup.handOver ? *setup.handOver : startState(exercise)),
        screen_(run, exercise, setup.standard, setup.card),
        log_(grading::exerciseCode(exercise), std::string(grading::standardName(setup.standard))),
        station_(exercise, screen_.mapArea()),
        task_(grading::watchTask(exercise, setup.standard)) {
    screen_.showHeadingReadout(setup.headingReadout);
    // The answers given before a hand-over lead the track's while it is flown, and are taken
    // off again when the flight ends.
    track_.answers = setup.answeredBefore;
  }

  FlownExercise fly() {
    screen_.drawPanel();
    record();
    log_.record(state_);
    for (;;) {
      takeKeys();
      if (state_.endRequested) break;
      if (!state_.stick.keyboardControl) steerFromStick(state_, run_.machine.readJoystick());
      // The pass of an instructor's change stands still too, so that the change is the state of
      // that pass, drawn and logged as such, before the world flies on from it.
      const bool changed = changedThisPass_;
      changedThisPass_ = false;
      if (!state_.paused && !answer_.open && !station_.open() && !changed) advance();
      log_.record(state_);
      if (finished_) break;
      screen_.showCursor(station_.cursor());
      screen_.draw(state_, caption());
      if (setup_.watcher) setup_.watcher(exercise_, state_);
      run_.machine.endPass();
    }
    if (track_.samples.empty() || track_.samples.back().time != secondsFlown(state_)) record();
    FlownExercise flown;
    track_.answers.erase(
        track_.answers.begin(),
        track_.answers.begin() + static_cast<std::ptrdiff_t>(setup_.answeredBefore.size()));
    flown.track = std::move(track_);
    flown.abandoned = state_.endRequested;
    flown.log = log_.log();
    flown.log.answers = flown.track.answers;
    flown.log.instructorChanges = flown.track.instructorChanges;
    noteLoggedFailures(flown.log, flown.track);
    return flown;
  }

 private:
  // Every key waiting is taken in the same pass, so keys typed while the flight stood still
  // act together as it goes on.
  void takeKeys() {
    while (!state_.endRequested && run_.machine.keyPressed())
      takeKey();
  }

  void takeKey() {
    std::uint8_t code = run_.machine.readKey();
    if (code == key::kExtended) {
      // Its scan code is used up with it, whether or not it means anything here.
      if (!run_.machine.keyPressed()) return;
      const std::uint8_t scan = run_.machine.readKey();
      if (station_.open()) {
        noteChange(station_.takeKey(state_, code, scan));
      } else if (const std::optional<Instrument> instrument = instructorKeyInstrument(scan)) {
        // The instructor's failure keys act whatever the pilot is doing.
        toggleByInstructor(state_.failures, *instrument, state_.aircraft.heading);
      } else if (!answer_.open) {
        std::optional<grading::InstructorChange> change;
        if (!station_.takeScanKey(state_, scan, change)) applyPilotScanKey(state_, scan);
        noteChange(change);
      }
      return;
    }
    if (station_.open()) {
      noteChange(station_.takeKey(state_, code, std::nullopt));
      return;
    }
    code = upCase(code);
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
      case KeyEffect::FailureReported:
        message_ = "FAILURE REPORTED";
        break;
      default:
        break;
    }
  }

  // A change the instructor made: kept with the track, the track's sample of this pass showing
  // it (as the log's state of the pass does), a reposition's new place sampled even between
  // flight seconds, since the phase it begins is graded from there.
  void noteChange(const std::optional<grading::InstructorChange>& change) {
    if (!change) return;
    track_.instructorChanges.push_back(*change);
    changedThisPass_ = true;
    if (!track_.samples.empty() && track_.samples.back().time == secondsFlown(state_)) {
      track_.samples.back() = trackSample(state_);
    } else if (change->kind == grading::ChangeKind::Reposition) {
      record();
    }
    if (change->kind == grading::ChangeKind::Reposition) phaseStart_ = change->time;
  }

  void answer() {
    const double now = secondsFlown(state_);
    const grading::PilotAnswer kind = grading::exerciseTypeSpec(exercise_.type).answer;
    if (kind == grading::PilotAnswer::Radial) {
      track_.answers.push_back({now, state_.obs});
      char text[32];
      std::snprintf(text, sizeof text, "RADIAL %03d ENTERED", static_cast<int>(state_.obs));
      message_ = text;
    } else if (kind == grading::PilotAnswer::Minutes) {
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
    freePass(state_);
    applyScheduledFailures(exercise_, state_.passes, state_.aircraft.heading, state_.failures);
    if (state_.passes % kPassesPerSecond == 0) {
      record();
      checkTask();
      // A reposition gives its fresh start the whole time again.
      if (secondsFlown(state_) - phaseStart_ >= exercise_.timeLimitSeconds) finished_ = true;
    }
  }

  void checkTask() {
    if (task_->done(track_)) finished_ = true;
  }

  void record() { track_.samples.push_back(trackSample(state_)); }

  std::string caption() const {
    if (station_.open()) return station_.caption();
    if (answer_.open) return "MINUTES TO STATION: " + answer_.text + "_";
    if (state_.paused) return "PAUSED - P TO GO ON";
    return message_;
  }

  Run& run_;
  const grading::Exercise& exercise_;
  const FlightSetup& setup_;
  TrainerState state_;
  FlightScreen screen_;
  FlightLogger log_;
  AnswerEntry answer_;
  std::string message_;
  grading::Track track_;
  InstructorStation station_;
  double phaseStart_ = 0;  // flight seconds of the last reposition
  bool changedThisPass_ = false;
  std::unique_ptr<grading::TaskWatch> task_;
  bool finished_ = false;
};

}  // namespace

TrainerState startState(const grading::Exercise& exercise) {
  TrainerState state;
  state.aircraft.position = exercise.startPlace;
  state.aircraft.heading = exercise.startHeading;
  state.aircraft.airspeed = exercise.startAirspeed;
  if (exercise.wind) state.wind = *exercise.wind;
  if (exercise.startAltitude) {
    state.altitudeFlown = true;
    state.aircraft.altitude = *exercise.startAltitude;
  }
  state.failures = failuresAtStart(exercise, exercise.startHeading);
  return state;
}

FlownExercise flyExercise(Run& run, const grading::Exercise& exercise, const FlightSetup& setup) {
  run.machine.showKeyScreen(kFlightKeyScreen);
  Flight flight(run, exercise, setup);
  return flight.fly();
}

}  // namespace norvane::training
