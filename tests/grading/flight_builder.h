// Flights for the grading's tests, flown by plain kinematics: a constant airspeed and turn rate
// over the ground in a constant wind, integrated in small steps and sampled like the runner
// samples. Kept apart from the grading's own geometry so a fault there cannot hide itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "grading/track.h"

namespace norvane::grading {

class FlightBuilder {
 public:
  FlightBuilder(Position start, double heading, double airspeed, Wind wind = {},
                double sampleSeconds = 1.0)
      : place_(start),
        heading_(heading),
        airspeed_(airspeed),
        wind_(wind),
        sampleSeconds_(sampleSeconds) {
    record();
  }

  FlightBuilder& straight(double seconds) {
    return fly(seconds, [](const FlightBuilder&) { return 0.0; });
  }

  // A turn of `degrees` (positive right) at `rate` degrees a second.
  FlightBuilder& turn(double degrees, double rate = 3.0) {
    const double signedRate = degrees >= 0 ? std::abs(rate) : -std::abs(rate);
    return fly(std::abs(degrees) / std::abs(rate),
               [=](const FlightBuilder&) { return signedRate; });
  }

  // Turns the shorter way, or the way `rightTurn` says, onto `heading`.
  FlightBuilder& turnTo(double heading, double rate = 3.0, int direction = 0) {
    double change = std::fmod(heading - heading_ + 720.0, 360.0);
    if (direction < 0 || (direction == 0 && change > 180.0)) change -= 360.0;
    return turn(change, rate);
  }

  // Flies `seconds` with the turn rate `steer` chooses at each step.
  FlightBuilder& fly(double seconds, const std::function<double(const FlightBuilder&)>& steer) {
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
      rate_ = steer(*this);
      step();
    }
    rate_ = 0;
    return *this;
  }

  // Flies with `steer` until `done` or `most` seconds.
  FlightBuilder& flyUntil(const std::function<bool(const FlightBuilder&)>& done,
                          const std::function<double(const FlightBuilder&)>& steer,
                          double most = 3600) {
    for (double flown = 0; flown < most && !done(*this); flown += kStep) {
      rate_ = steer(*this);
      step();
    }
    rate_ = 0;
    return *this;
  }

  FlightBuilder& straightUntil(const std::function<bool(const FlightBuilder&)>& done,
                               double most = 3600) {
    return flyUntil(
        done, [](const FlightBuilder&) { return 0.0; }, most);
  }

  // Steers at up to standard rate to fly straight at `target`, until it has passed abeam.
  FlightBuilder& flyTo(Position target, double most = 3600) {
    bool ahead = false;
    return flyUntil(
        [=, &ahead](const FlightBuilder& flight) {
          const bool nowAhead = std::abs(flight.relativeBearing(target)) <= 90.0;
          const bool passed = ahead && !nowAhead;
          ahead = ahead || nowAhead;
          return passed;
        },
        [=](const FlightBuilder& flight) {
          return std::clamp(flight.relativeBearing(target), -3.0, 3.0);
        },
        most);
  }

  FlightBuilder& answer(double value) {
    track_.answers.push_back({time_, value});
    return *this;
  }
  FlightBuilder& showMap(bool shown) {
    mapShown_ = shown;
    return *this;
  }

  // The bearing of `target` from the nose, -180..180, positive to the right.
  double relativeBearing(Position target) const {
    const double bearing =
        std::atan2(target.x - place_.x, target.y - place_.y) * 180.0 / std::numbers::pi;
    return std::remainder(bearing - heading_, 360.0);
  }

  Position place() const { return place_; }
  double heading() const { return heading_; }
  double time() const { return time_; }
  double airspeed() const { return airspeed_; }
  const Track& track() const { return track_; }

 private:
  static constexpr double kStep = 0.01;  // one pass

  void step() {
    heading_ = std::fmod(heading_ + rate_ * kStep + 360.0, 360.0);
    const double radians = heading_ * std::numbers::pi / 180.0;
    const double downwind = (wind_.fromDegrees + 180.0) * std::numbers::pi / 180.0;
    place_.x += (airspeed_ * std::sin(radians) + wind_.knots * std::sin(downwind)) * kStep / 3600;
    place_.y += (airspeed_ * std::cos(radians) + wind_.knots * std::cos(downwind)) * kStep / 3600;
    time_ += kStep;
    if (time_ + kStep / 2 >= nextSample_) record();
  }

  void record() {
    TrackSample sample;
    sample.time = time_;
    sample.position = place_;
    sample.heading = heading_;
    sample.airspeed = airspeed_;
    sample.turnRate = rate_;
    sample.wind = wind_;
    sample.mapAircraftShown = mapShown_;
    track_.samples.push_back(sample);
    nextSample_ += sampleSeconds_;
  }

  Position place_;
  double heading_;
  double airspeed_;
  Wind wind_;
  double sampleSeconds_;
  double rate_ = 0;
  double time_ = 0;
  double nextSample_ = 0;
  bool mapShown_ = false;
  Track track_;
};

}  // namespace norvane::grading
