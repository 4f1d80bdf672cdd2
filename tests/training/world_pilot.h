// A pilot for the grading's tests: flies an exercise over the trainer's own world by the keys a
// student presses (one a pass, as the runner takes them), and records the track as the runner
// does, a sample every flight second. Its manoeuvres are the textbook's, flown at standard rate
// with the wind corrections the trainer teaches; a test strings them together into a flight.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "grading/exercise.h"
#include "grading/geometry.h"
#include "grading/grade.h"
#include "grading/track.h"
#include "platform/keys.h"
#include "training/exercise_runner.h"
#include "training/flight_log.h"
#include "training/instrument_failures.h"
#include "training/pilot_controls.h"

namespace norvane::training {

class WorldPilot {
 public:
  explicit WorldPilot(const grading::Exercise& exercise)
      : exercise_(exercise), state_(startState(exercise)) {
    track_.samples.push_back(trackSample(state_));
  }

  // ---- What the pilot sees ----
  grading::Position place() const { return state_.aircraft.position; }
  double heading() const { return state_.aircraft.heading; }
  double seconds() const { return secondsFlown(state_); }
  double airspeed() const { return state_.aircraft.airspeed; }
  grading::Wind wind() const { return state_.wind; }
  // The station selected on the radios: the first until N selects the next.
  grading::Position station() const {
    return exercise_.stations[static_cast<std::size_t>(state_.selectedStation)].place;
  }
  double bearingToStation() const { return grading::bearingTo(place(), station()); }
  double radial() const { return grading::bearingTo(station(), place()); }
  double distanceToStation() const { return grading::distanceBetween(place(), station()); }
  const grading::Track& track() const { return track_; }
  const grading::Exercise& exercise() const { return exercise_; }
  bool timeUp() const { return seconds() >= exercise_.timeLimitSeconds; }
  // The heading that makes good `track` in the wind.
  double headingFor(double track) const {
    return grading::headingForTrack(track, airspeed(), wind()).value_or(track);
  }

  // ---- Manoeuvres ----
  // Flies passes, steering by `steer` (the heading wanted), until `done` or the time limit.
  void fly(const std::function<double()>& steer, const std::function<bool()>& done) {
    while (!timeUp() && !done())
      pass(rateFor(steer()));
  }
  void flyFor(double secondsMore, const std::function<double()>& steer) {
    const double until = seconds() + secondsMore;
    fly(steer, [&] { return seconds() >= until; });
  }
  // Turns at standard rate the way `direction` says (+1 right, -1 left) onto `heading`.
  void turnTo(double heading, int direction) {
    const double rate = direction > 0 ? kStandardRate : -kStandardRate;
    double left = grading::normalizeDegrees(direction * (heading - this->heading()));
    if (left > 359.5) left = 0;
    while (!timeUp() && left > kStandardRate * kSecondsPerPass / 2) {
      const double before = this->heading();
      pass(rate);
      left -= std::abs(grading::angleDifference(this->heading(), before));
    }
  }
  // Turns by the clock: standard rate the way `direction` says for `secondsTurning`, then rolls
  // out, never looking at the heading.
  void turnFor(double secondsTurning, int direction) {
    const double until = seconds() + secondsTurning;
    while (!timeUp() && seconds() < until)
      pass(direction > 0 ? kStandardRate : -kStandardRate);
    pass(0);
  }
  // Turns the way `direction` says through at least `least` degrees, then on until the nose
  // points at `target`.
  void turnToFace(grading::Position target, int direction, double least) {
    const double rate = direction > 0 ? kStandardRate : -kStandardRate;
    double turned = 0;
    while (!timeUp()) {
      const double off =
          direction * grading::angleDifference(grading::bearingTo(place(), target), heading());
      if (turned >= least && off <= 0) break;
      const double before = heading();
      pass(rate);
      turned += std::abs(grading::angleDifference(heading(), before));
    }
  }
  // The heading that holds the course line through `through`, intercepting at up to
  // `intercept` degrees, corrected for the wind; `offset` nm to the right of the line.
  double trackingHeading(grading::Position through, double course, double intercept = 45,
                         double offset = 0) const {
    const double cross = grading::courseOffset(place(), through, course).cross - offset;
    return headingFor(course + std::clamp(-cross * kDegreesPerNmOff, -intercept, intercept));
  }
  // Sets the OBS to `course`, a key a pass, flying straight on meanwhile.
  void setObs(double course) {
    const int wanted = grading::displayDegrees(course);
    while (static_cast<int>(state_.obs) != wanted) {
      const int up = (wanted - static_cast<int>(state_.obs) + 360) % 360;
      pressAndPass(up <= 180 ? '+' : '-');
    }
  }
  double altitude() const { return state_.aircraft.altitude; }
  double verticalSpeed() const { return state_.aircraft.verticalSpeed; }
  // The vertical speed the pilot works toward with the keypad while flying, when the turn
  // leaves the pass's key free.
  void climbAt(std::function<double()> feetPerMinute) { climb_ = std::move(feetPerMinute); }
  // The airspeed keys, a key a pass, until the airspeed is `knots`.
  void speedTo(double knots) {
    while (std::abs(state_.aircraft.airspeed - knots) > kAirspeedStep / 2)
      pressAndPass(state_.aircraft.airspeed < knots ? '8' : '2');
  }
  // N: the radios on the next station, as the runner turns them when the key asks.
  void selectNextStation() {
    if (applyPilotKey(state_, 'N') == KeyEffect::NextStation)
      state_.selectedStation =
          (state_.selectedStation + 1) % static_cast<int>(exercise_.stations.size());
    advance();
  }
  // ENTER: the orientation's answer is the OBS then.
  void enterRadial() {
    track_.answers.push_back({seconds(), state_.obs});
    pressAndPass(key::kEnter);
  }
  // The minutes typed in time and distance.
  void enterMinutes(double minutes) { track_.answers.push_back({seconds(), minutes}); }

  // F: the pilot reports a failure, flying straight on meanwhile.
  void reportFailure() {
    const InstrumentFailures before = state_.failures;
    applyPilotKey(state_, kReportFailureKey);
    advanceFrom(before);
  }
  // An instructor's F4 to F7 beside the pilot: `instrument` fails, or works again.
  void instructorKey(grading::Instrument instrument) {
    const InstrumentFailures before = state_.failures;
    toggleByInstructor(state_.failures, instrument, heading());
    advanceFrom(before);
  }
  const InstrumentFailures& failures() const { return state_.failures; }

  bool taskDone(grading::Standard standard) const {
    return grading::taskDone(exercise_, standard, track_);
  }
  // Flies on with `steer` until the task is done (checked once a flight second, as the runner
  // does) or the time is up.
  void flyUntilDone(grading::Standard standard, const std::function<double()>& steer) {
    double nextCheck = std::floor(seconds()) + 1;
    fly(steer, [&] {
      if (seconds() < nextCheck) return false;
      nextCheck += 1;
      return taskDone(standard);
    });
  }

 private:
  static constexpr double kDegreesPerNmOff = 250;

  // The rate of turn a steady pilot flies toward `heading`: standard rate, half of it near.
  double rateFor(double heading) const {
    const double error = grading::angleDifference(heading, this->heading());
    if (std::abs(error) > 8) return error > 0 ? kStandardRate : -kStandardRate;
    if (std::abs(error) > 0.5) return error > 0 ? kTurnRateStep : -kTurnRateStep;
    return 0;
  }

  // One pass toward the rate wanted: the key that moves the rate a step toward it, if any.
  void pass(double rate) {
    const double now = state_.aircraft.turnRate;
    std::uint8_t code = 0;
    if (std::abs(now - rate) > 0.01) code = rate == 0 ? '5' : (rate > now ? '6' : '4');
    if (code == 0 && climb_) {
      const double wanted = std::round(climb_() / kVerticalSpeedStep) * kVerticalSpeedStep;
      const double vs = state_.aircraft.verticalSpeed;
      if (wanted == 0 && vs != 0) {
        code = '7';
      } else if (std::abs(wanted - vs) >= kVerticalSpeedStep / 2) {
        code = wanted > vs ? '9' : '3';
      }
    }
    if (code != 0) applyPilotKey(state_, code);
    advance();
  }
  void pressAndPass(std::uint8_t code) {
    applyPilotKey(state_, code);
    advance();
  }
  void advance() {
    const InstrumentFailures before = state_.failures;
    advanceFrom(before);
  }
  // The pass after a key that may have changed the failures from `before`: the change is the
  // pass's, as the flight log holds it.
  void advanceFrom(const InstrumentFailures& before) {
    freePass(state_);
    applyScheduledFailures(exercise_, state_.passes, state_.aircraft.heading, state_.failures);
    noteFailureChanges(before, state_.failures, seconds(), track_);
    if (state_.passes % kPassesPerSecond == 0) track_.samples.push_back(trackSample(state_));
  }

  grading::Exercise exercise_;
  TrainerState state_;
  grading::Track track_;
  std::function<double()> climb_;
};

}  // namespace norvane::training
