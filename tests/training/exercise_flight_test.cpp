// Headless flights of every exercise type, from the clearance to the debrief and the results
// line, flown by a small autopilot that reads the trainer's state and presses keys as a pilot
// would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "grading/criterion_table.h"
#include "grading/exercise.h"
#include "grading/geometry.h"
#include "grading/hold_entry.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/nonprecision_type.h"
#include "grading/results_file.h"
#include "grading/timed_turn_type.h"
#include "platform/headless_backend.h"
#include "platform/keys.h"
#include "programs/trainer_program.h"
#include "sim/edition.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "training/pilot_controls.h"
#include "training/radio_readings.h"

namespace norvane::training {
namespace {

using grading::ExerciseType;

// The headless machine, with the autopilot's keys entering the keyboard buffer as typed. When
// nothing is flying and no key is due, the screens waiting for a key get ESC: the debrief goes
// back to the menu and the menu ends the program.
class AutopilotBackend final : public Backend {
 public:
  AutopilotBackend(std::deque<std::uint8_t>& keys, bool& flying, std::string& debriefTop,
                   std::string& debriefTable)
      : inner_(makeHeadlessBackend()),
        keys_(keys),
        flying_(flying),
        debriefTop_(debriefTop),
        debriefTable_(debriefTable) {}
  void openDisplay(const Framebuffer& frame, Adapter adapter) override {
    frame_ = &frame;
    inner_->openDisplay(frame, adapter);
  }
  void closeDisplay() override { inner_->closeDisplay(); }
  bool followsRealTime() const override { return false; }
  std::int64_t nowMicros() override { return inner_->nowMicros(); }
  void waitUntil(std::int64_t micros, KeyBuffer& keys) override { inner_->waitUntil(micros, keys); }
  void poll(KeyBuffer& keys) override {
    if (flying_) {
      idlePolls_ = 0;
    } else if (keys_.empty() && keys.empty() && ++idlePolls_ > 20) {
      // The first screen to wait after the flight is the debrief: its top line is kept.
      if (debriefTop_.empty()) {
        debriefTop_ = test_support::readScreenText(*frame_, 4, 259, 78);
        // The table below it, read at every pixel row: its rows lie on some of them.
        for (int y = 259; y + 8 <= frame_->height; ++y)
          debriefTable_ += test_support::readScreenText(*frame_, 4, y, 78) + "\n";
      }
      keys_.push_back(key::kEsc);
      idlePolls_ = 0;
    }
    flying_ = false;
    if (!keys_.empty() && keys.empty()) {
      keys.push_back(keys_.front());
      keys_.pop_front();
    }
  }
  std::optional<JoystickReading> joystick() override { return std::nullopt; }

 private:
  std::unique_ptr<Backend> inner_;
  std::deque<std::uint8_t>& keys_;
  bool& flying_;
  std::string& debriefTop_;
  std::string& debriefTable_;
  const Framebuffer* frame_ = nullptr;
  int idlePolls_ = 0;
};

double bearingFrom(const grading::Position& from, const grading::Position& to) {
  return grading::bearingTo(from, to);
}

// Flies like a steady pilot: picks a heading, turns towards it at standard rate or half of it,
// and keeps the OBS on the course it is told.
class Autopilot {
 public:
  explicit Autopilot(std::deque<std::uint8_t>& keys) : keys_(keys) {}

  void fly(const grading::Exercise& e, const TrainerState& s) {
    if (!keys_.empty()) return;  // one decision at a time, as keys are taken one a pass
    const grading::Station& station = e.stations.front();
    const double t = secondsFlown(s);
    if (reportFailures(s, t)) return;
    if (s.failures.failed.has(grading::Instrument::Adf) && station.sendsVor()) {
      // On by the VOR: the bearing to the station when the needle parked, as a course to it.
      if (!byVor_) byVor_ = bearingFrom(s.aircraft.position, station.place);
      if (setObs(s, std::round(*byVor_))) track(s, station.place, *byVor_);
      return;
    }
    switch (e.type) {
      case ExerciseType::TimedTurn:
        timedTurn(e, s);
        break;
      case ExerciseType::VorRadial:
      case ExerciseType::NdbBearing:
        if (e.course.homing) {
          steerTo(s, bearingFrom(s.aircraft.position, station.place));
        } else {
          setObs(s, grading::trackedCourse(e));
          track(s, station.place, grading::trackedCourse(e));
        }
        break;
      case ExerciseType::Hold:
        hold(e, s);
        break;
      case ExerciseType::DmeArc:
        arc(e, s);
        break;
      case ExerciseType::Orientation: {
        const double radial = bearingFrom(station.place, s.aircraft.position);
        if (!answered_) {
          if (setObs(s, std::round(radial))) {
            keys_.push_back(key::kEnter);
            answered_ = true;
          }
          return;
        }
        steerTo(s, bearingFrom(s.aircraft.position, station.place));
        break;
      }
      case ExerciseType::IlsApproach:
        ils(e, s);
        break;
      case ExerciseType::Altitude:
        altitude(e, s);
        break;
      case ExerciseType::NonPrecisionApproach:
        nonPrecision(e, s);
        break;
      case ExerciseType::TimeDistance:
        if (!answered_ && t > 20) {
          const grading::Position v = grading::groundVelocity(
              s.aircraft.heading, s.aircraft.airspeed, e.wind.value_or(grading::Wind{}));
          const double minutes = grading::distanceBetween(s.aircraft.position, station.place) /
                                 std::hypot(v.x, v.y) * 60;
          char text[16];
          std::snprintf(text, sizeof text, "%.1f", minutes);
          keys_.push_back(key::kEnter);
          for (const char* c = text; *c; ++c)
            keys_.push_back(static_cast<std::uint8_t>(*c));
          keys_.push_back(key::kEnter);
          answered_ = true;
        }
        break;
    }
  }

 private:
  // True when the OBS already shows `course`; else one step towards it.
  bool setObs(const TrainerState& s, double course) {
    const double d = grading::angleDifference(course, s.obs);
    if (std::fabs(d) < 0.5) return true;
    keys_.push_back(d > 0 ? '+' : '-');
    return false;
  }

  void steerTo(const TrainerState& s, double heading) {
    const double error = grading::angleDifference(heading, s.aircraft.heading);
    double rate = 0;
    if (std::fabs(error) > 8) {
      rate = error > 0 ? 3 : -3;
    } else if (std::fabs(error) > 1) {
      rate = error > 0 ? 1.5 : -1.5;
    }
    setRate(s, rate);
  }

  void setRate(const TrainerState& s, double rate) {
    const double now = s.aircraft.turnRate;
    if (std::fabs(now - rate) < 0.1) return;
    if (rate == 0) {
      keys_.push_back('5');
    } else {
      keys_.push_back(rate > now ? '6' : '4');
    }
  }

  // Intercepts at up to 45 degrees and holds the course line through `through`.
  void track(const TrainerState& s, const grading::Position& through, double course) {
    const grading::CourseOffset off = grading::courseOffset(s.aircraft.position, through, course);
    const double correction = std::clamp(-off.cross * 150, -45.0, 45.0);
    steerTo(s, course + correction);
  }

  // Whatever the arrival, home to the fix, then fly the racetrack: turn outbound, a minute's
  // leg, turn inbound, track the inbound course to the fix.
  void hold(const grading::Exercise& e, const TrainerState& s) {
    hold(e, s, e.stations.front(), phase_);
  }
  // The racetrack at `station`, its phases kept in `phase`.
  void hold(const grading::Exercise& e, const TrainerState& s, const grading::Station& station,
            int& phase) {
    const grading::Position fix = station.place;
    const double inbound = grading::normalizeDegrees(e.hold.radial + 180);
    const double outbound = e.hold.radial;
    const double turn = e.hold.turns == grading::TurnDirection::Right ? 3 : -3;
    const double t = secondsFlown(s);
    switch (phase) {
      case 0:  // to the fix
        steerTo(s, bearingFrom(s.aircraft.position, fix));
        if (grading::distanceBetween(s.aircraft.position, fix) < 0.15) phase = 1;
        break;
      case 1:  // turn outbound in the holding direction
        setRate(s, turn);
        if (std::fabs(grading::angleDifference(outbound, s.aircraft.heading)) < 5) {
          phase = 2;
          since_ = t;
        }
        break;
      case 2:
        steerTo(s, outbound);
        if (t - since_ > 60) phase = 3;
        break;
      case 3:
        setRate(s, turn);
        if (std::fabs(grading::angleDifference(inbound, s.aircraft.heading)) < 5) phase = 4;
        break;
      case 4:
        track(s, fix, inbound);
        if (grading::courseOffset(s.aircraft.position, fix, inbound).along > 0) phase = 1;
        break;
    }
  }

  void arc(const grading::Exercise& e, const TrainerState& s) {
    const grading::Position station = e.stations.front().place;
    const double distance = grading::distanceBetween(station, s.aircraft.position);
    const double radial = bearingFrom(station, s.aircraft.position);
    const bool clockwise = e.arc.clockwise();
    const double radius = grading::standardRateRadius(s.aircraft.airspeed);
    const double lead = radius * 60 / e.arc.distanceNm;
    const double toFinal = grading::angleDifference(e.arc.finalRadial, radial);
    switch (phase_) {
      case 0:
        track(s, station, e.arc.startRadial);
        if (distance > e.arc.distanceNm - radius) phase_ = 1;
        break;
      case 1: {
        const double offArc = distance - e.arc.distanceNm;
        const double along = radial + (clockwise ? 90 : -90);
        steerTo(s, along + std::clamp(offArc * 40, -30.0, 30.0) * (clockwise ? 1 : -1));
        if (std::fabs(toFinal) < lead) phase_ = 2;
        break;
      }
      case 2:
        track(s, station, grading::normalizeDegrees(e.arc.finalRadial + 180));
        break;
    }
  }

  // The vectors' heading until the localizer is alive, then the localizer; level until the
  // glideslope, then down it by the descent rate the groundspeed asks, corrected to the path;
  // at the DA the missed approach's climb where the runway is not in sight.
  void ils(const grading::Exercise& e, const TrainerState& s) {
    const grading::Ils runway = grading::runwayIls(e);
    const grading::Position place = s.aircraft.position;
    const double off = grading::localizerGeometry(runway, place).degreesRight;
    if (phase_ == 0 && (vectorsOrArrived(e)) &&
        std::fabs(off) < grading::kLocalizerFullScaleDegrees)
      phase_ = 1;
    const bool vectors = e.approach.arrival.kind == grading::ArrivalKind::Vectors;
    if (phase_ == 0 && !vectors && !arrived_) {
      arrive(e, s);
    } else if (phase_ == 0) {
      steerTo(s, vectors ? e.approach.vectorHeading
                         : runway.course + std::clamp(-grading::courseOffset(
                                                           place, grading::localizerAntenna(runway),
                                                           runway.course)
                                                              .cross *
                                                          150,
                                                      -30.0, 30.0));
    } else {
      // The localizer narrows toward the runway: hold its line with the wind corrected for.
      const grading::CourseOffset line =
          grading::courseOffset(place, grading::localizerAntenna(runway), runway.course);
      const double track = runway.course + std::clamp(-line.cross * 150, -30.0, 30.0);
      steerTo(s,
              grading::headingForTrack(track, s.aircraft.airspeed, e.wind.value_or(grading::Wind{}))
                  .value_or(track));
    }
    if (!keys_.empty()) return;
    const grading::GlideslopeGeometry g =
        grading::glideslopeGeometry(runway, place, s.aircraft.altitude);
    if (phase_ == 1 && g.elevationDegrees >= runway.glidePathDegrees) phase_ = 2;
    // With the runway in sight the descent goes on to the DA, where the task is done.
    if (phase_ == 2 && !e.approach.runwayInSight &&
        s.aircraft.altitude <= grading::kDecisionAltitudeFeet + 10)
      phase_ = 3;
    double wanted = 0;
    if (phase_ == 2) {
      const grading::Position v = grading::groundVelocity(s.aircraft.heading, s.aircraft.airspeed,
                                                          e.wind.value_or(grading::Wind{}));
      const double pathFeet = std::tan(runway.glidePathDegrees * std::numbers::pi / 180) *
                              g.distanceNm * grading::kFeetPerNm;
      wanted = -std::hypot(v.x, v.y) * pathFeet / g.distanceNm / 60 +
               3 * (pathFeet - s.aircraft.altitude);
    } else if (phase_ == 3) {
      wanted = e.approach.runwayInSight ? 0 : 1000;
    } else {
      wanted = 3 * (grading::kInterceptAltitudeFeet - s.aircraft.altitude);
    }
    setVerticalSpeed(s, wanted);
  }

  // The heading given, or the radial inbound to the fix; toward the altitude at the rate given
  // (500 ft a minute for a level-off, more to reach a fix's altitude short of it), easing off
  // near it and levelling off there.
  void altitude(const grading::Exercise& e, const TrainerState& s) {
    const grading::AltitudeTask& task = e.altitude;
    if (task.manoeuvre == grading::AltitudeManoeuvre::CrossFix) {
      const grading::Position station = e.stations.front().place;
      setObs(s, task.radial + 180.0);
      if (keys_.empty()) track(s, station, task.radial + 180.0);
    } else {
      steerTo(s, e.startHeading);
    }
    if (!keys_.empty()) return;
    double rate = 500;
    if (task.manoeuvre == grading::AltitudeManoeuvre::Descent) rate = task.rate;
    if (task.manoeuvre == grading::AltitudeManoeuvre::CrossFix) rate = 800;
    setVerticalSpeed(s, std::clamp(3 * (task.altitude - s.aircraft.altitude), -rate, rate));
  }

  // The vectors' heading until near the final course, then the course line with the wind
  // corrected for; level to the FAF, down to each minimum a little above it, and at the MAP the
  // missed approach's climb where the runway is not in sight.
  void nonPrecision(const grading::Exercise& e, const TrainerState& s) {
    if (phase_ == 4) {
      hold(e, s, e.stations.back(), holdPhase_);
      if (keys_.empty()) climbTo(s, grading::kInterceptAltitudeFeet);
      return;
    }
    const grading::FinalApproachPlan plan = grading::finalApproachPlan(e);
    const grading::Position place = s.aircraft.position;
    const double t = secondsFlown(s);
    const grading::CourseOffset line = grading::courseOffset(place, plan.threshold, plan.course);
    if (phase_ == 0 && vectorsOrArrived(e) && std::fabs(line.cross) < 0.4) phase_ = 1;
    const bool vectors = e.approach.arrival.kind == grading::ArrivalKind::Vectors;
    if (phase_ == 0 && !vectors && !arrived_) {
      arrive(e, s);
    } else if (phase_ == 0) {
      steerTo(s, vectors ? e.approach.vectorHeading
                         : plan.course + std::clamp(-line.cross * 150, -30.0, 30.0));
    } else {
      const double track = plan.course + std::clamp(-line.cross * 150, -30.0, 30.0);
      steerTo(s,
              grading::headingForTrack(track, s.aircraft.airspeed, e.wind.value_or(grading::Wind{}))
                  .value_or(track));
    }
    if (!keys_.empty()) return;
    const double toGo = grading::distanceToThreshold(plan, place);
    if (phase_ == 1 && toGo <= grading::kFafFromThresholdNm) {
      phase_ = 2;
      since_ = t;
    }
    if (phase_ == 2 && (plan.missedPointSeconds ? t - since_ >= *plan.missedPointSeconds
                                                : toGo <= plan.missedPointNm))
      phase_ = 3;
    if (phase_ == 2 && !crossRadialPassed(e, s)) return;
    if (phase_ == 3 && e.approach.missedHold &&
        s.aircraft.altitude >= grading::missedTurnAltitude(e)) {
      // The turn altitude: the holding fix on the radios, then the hold flown at it.
      keys_.push_back('N');
      phase_ = 4;
      return;
    }

    double target = grading::kInterceptAltitudeFeet;
    if (phase_ >= 2) {
      target = e.nonPrecision.mdaFeet + 30;
      const bool beforeFix = grading::crossRadialStation(e)
                                 ? !crossPassed_
                                 : plan.stepDownNm && toGo > *plan.stepDownNm;
      if (e.nonPrecision.stepDown && beforeFix) target = e.nonPrecision.stepDown->altitudeFeet + 30;
    }
    // The missed approach climbs at the most toward the intercept altitude.
    if (phase_ == 3 && !e.approach.runwayInSight) target = grading::kInterceptAltitudeFeet;
    climbTo(s, target);
  }

  // A step-down fix by a cross radial, from the FAF: its VOR selected with N and the OBS on the
  // radial, the fix passed where the needle swings across. False while a key is due for it.
  bool crossRadialPassed(const grading::Exercise& e, const TrainerState& s) {
    const grading::Station* vor = grading::crossRadialStation(e);
    if (vor == nullptr || crossPassed_) return true;
    if (s.selectedStation == 0) {
      keys_.push_back('N');
      return false;
    }
    if (!setObs(s, *e.nonPrecision.stepDown->crossRadial)) return false;
    const double off = readVor(s.aircraft.position, *vor, s.obs).degreesOff;
    if (!crossSide_) crossSide_ = off > 0;
    crossPassed_ = (off > 0) != *crossSide_;
    return true;
  }

  // The vertical speed key toward `altitude`, at most 1,000 ft/min either way.
  void climbTo(const TrainerState& s, double altitude) {
    setVerticalSpeed(s, std::clamp(8 * (altitude - s.aircraft.altitude), -1000.0, 1000.0));
  }

  // The vertical speed key toward `wanted` ft/min, to its nearest step; 7 levels off at zero.
  void setVerticalSpeed(const TrainerState& s, double wanted) {
    wanted = std::round(wanted / kVerticalSpeedStep) * kVerticalSpeedStep;
    const double vs = s.aircraft.verticalSpeed;
    if (wanted == 0 && vs != 0) {
      keys_.push_back('7');
    } else if (std::fabs(wanted - vs) >= kVerticalSpeedStep / 2) {
      keys_.push_back(wanted > vs ? '9' : '3');
    }
  }

  bool vectorsOrArrived(const grading::Exercise& e) const {
    return arrived_ || e.approach.arrival.kind == grading::ArrivalKind::Vectors;
  }

  // The arrival as taught: the procedure turn's 45/180, the hold in lieu by a direct entry, the
  // arc; over once turned toward the final approach course and near it (an ILS's or a
  // localizer's needle alive, a mile from a VOR's or an NDB's course).
  void arrive(const grading::Exercise& e, const TrainerState& s) {
    const grading::ApproachLeg leg = *grading::arrivalLeg(e);
    const grading::Arrival& arrival = e.approach.arrival;
    const grading::Position place = s.aircraft.position;
    const double inbound = leg.inbound;
    const double outbound = grading::normalizeDegrees(inbound + 180);
    const double side = grading::sideSign(arrival);
    const double t = secondsFlown(s);
    const grading::Ils runway = *grading::exerciseRunway(e);
    const bool localizer = e.type == ExerciseType::IlsApproach ||
                           e.nonPrecision.aid == grading::ApproachAid::Localizer;
    const bool alive =
        localizer ? std::fabs(grading::localizerGeometry(runway, place).degreesRight) <
                        grading::kLocalizerFullScaleDegrees
                  : std::fabs(grading::courseOffset(place, runway.threshold, runway.course).cross) <
                        grading::kVectorsEndNm;
    const auto on = [&](double heading) {
      return std::fabs(grading::angleDifference(heading, s.aircraft.heading)) < 5;
    };
    switch (arrival.kind) {
      case grading::ArrivalKind::Vectors:
        break;
      case grading::ArrivalKind::ProcedureTurn:
        if (arrivalPhase_ == 0) {
          track(s, leg.fix, outbound);
          if (grading::courseOffset(place, leg.fix, inbound).along < 0) next(t);
        } else if (arrivalPhase_ == 1) {
          track(s, leg.fix, outbound);
          if (t - since_ > grading::kTaughtOutboundSeconds) next(t);
        } else if (arrivalPhase_ == 2) {
          setRate(s, 3 * side);
          if (on(outbound + side * grading::kReversalAngle)) next(t);
        } else if (arrivalPhase_ == 3) {
          steerTo(s, outbound + side * grading::kReversalAngle);
          if (t - since_ > grading::kReversalLegSeconds) next(t);
        } else if (arrivalPhase_ == 4) {
          setRate(s, -3 * side);
          if (on(inbound + side * grading::kReversalAngle)) next(t);
        } else {
          steerTo(s, inbound + side * grading::kReversalAngle);
          arrived_ = alive;
        }
        break;
      case grading::ArrivalKind::HoldInLieu:
        if (arrivalPhase_ == 0) {
          steerTo(s, bearingFrom(place, leg.fix));
          if (grading::distanceBetween(place, leg.fix) < 0.15) next(t);
        } else if (arrivalPhase_ == 1) {
          setRate(s, 3 * side);
          if (on(outbound)) next(t);
        } else if (arrivalPhase_ == 2) {
          steerTo(s, outbound);
          if (t - since_ > 60) next(t);
        } else if (arrivalPhase_ == 3) {
          setRate(s, 3 * side);
          if (on(inbound)) next(t);
        } else {
          track(s, leg.fix, inbound);
          arrived_ = alive;
        }
        break;
      case grading::ArrivalKind::DmeArc: {
        const bool clockwise = grading::arcClockwise(arrival, leg);
        const double radial = bearingFrom(leg.dme, place);
        const double offArc = grading::distanceBetween(leg.dme, place) - arrival.arcNm;
        steerTo(s, radial + (clockwise ? 90 : -90) +
                       std::clamp(offArc * 40, -30.0, 30.0) * (clockwise ? 1 : -1));
        arrived_ = alive;
        break;
      }
    }
  }
  void next(double t) {
    ++arrivalPhase_;
    since_ = t;
  }

  // A failure in flight is reported a few seconds after it came; true while F is pressed.
  bool reportFailures(const TrainerState& s, double t) {
    constexpr double kNoticedAfter = 4;
    const int failedNow = s.failures.failed.bits();
    // What failed before the flight began the clearance said: nothing to report.
    if (!failedSeen_) failedSeen_ = failedNow;
    if ((failedNow & ~*failedSeen_) != 0) reportAt_ = t + kNoticedAfter;
    failedSeen_ = failedNow;
    if (!reportAt_ || t < *reportAt_) return false;
    reportAt_.reset();
    keys_.push_back(kReportFailureKey);
    return true;
  }

  // Standard rate by the clock for the turn's seconds, then wings level: the state's heading
  // is never looked at.
  void timedTurn(const grading::Exercise& e, const TrainerState& s) {
    const double t = secondsFlown(s);
    const bool right = e.turn.turns == grading::TurnDirection::Right;
    if (phase_ == 0) {
      keys_.insert(keys_.end(), 2, right ? '6' : '4');
      since_ = t;
      phase_ = 1;
    } else if (phase_ == 1 && t >= since_ + grading::turnToFly(e) / kStandardRate) {
      keys_.push_back('5');
      phase_ = 2;
    }
  }

  std::deque<std::uint8_t>& keys_;
  bool arrived_ = false;
  int arrivalPhase_ = 0;
  bool answered_ = false;
  int phase_ = 0;
  int holdPhase_ = 0;
  double since_ = 0;
  std::optional<bool> crossSide_;  // the cross radial's needle right of centre before the fix
  bool crossPassed_ = false;
  std::optional<int> failedSeen_;
  std::optional<double> reportAt_;
  std::optional<double> byVor_;
};

struct FlightRun {
  grading::ReadResults results;  // the results file after the run
  int exitCode = -1;
  std::string debriefTop;       // the debrief's first line
  std::string debriefTable;     // the debrief's text below it
  int mapAircraftBeforeA = -1;  // pixels of the map aircraft's colour on the map
  int mapAircraftAfterA = -1;
};

int mapAircraftPixels(const Run& run) {
  int count = 0;
  const Framebuffer& frame = run.g.frame();
  for (int y = 1; y < run.display.mapBottomY; ++y) {
    for (int x = 1; x < frame.width - 1; ++x)
      count += frame.at(x, y) == 12 ? 1 : 0;
  }
  return count;
}

struct FlightPlan {
  bool escapeEarly = false;  // show the map aircraft, then ESC half a minute into the flight
  Adapter adapter = Adapter::Vga;
  grading::Standard standard = grading::Standard::Faa;
  bool typedOnMenu = false;  // the code typed on the menu rather than given at start
};

FlightRun flyThrough(const grading::Exercise& exercise, const FlightPlan& plan = {}) {
  const bool escapeEarly = plan.escapeEarly;
  test_support::TempFolder data("trainer-results");
  std::deque<std::uint8_t> keys;
  if (plan.typedOnMenu) {
    keys.push_back('C');
    for (const char c : grading::exerciseCode(exercise))
      keys.push_back(static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(c))));
    keys.insert(keys.end(), {key::kEnter, key::kEnter});  // take the code, fly it
  }
  keys.push_back(key::kEnter);  // the clearance
  bool flying = false;
  FlightRun result;
  Autopilot autopilot(keys);
  Settings settings;
  settings.video = Video::Headless;
  settings.adapter = plan.adapter;
  settings.limitMs = 4 * 3600 * 1000;
  std::ostringstream text;
  Machine machine(
      settings,
      std::make_unique<AutopilotBackend>(keys, flying, result.debriefTop, result.debriefTable),
      makeDiskFiles(), text, false);
  Run run(machine, trainerEdition());
  SessionOptions options;
  if (!plan.typedOnMenu) options.exercise = exercise;
  options.standard = plan.standard;
  options.dataFolder = data.path();
  options.watcher = [&](const grading::Exercise& e, const TrainerState& s) {
    flying = true;
    if (escapeEarly && !s.mapUsed) {
      result.mapAircraftBeforeA = mapAircraftPixels(run);
      keys.push_back('A');
    }
    if (escapeEarly && s.mapUsed && secondsFlown(s) > 2 && result.mapAircraftAfterA < 0)
      result.mapAircraftAfterA = mapAircraftPixels(run);
    if (escapeEarly && secondsFlown(s) > 30) {
      if (keys.empty()) keys.push_back(key::kEsc);
      return;
    }
    autopilot.fly(e, s);
  };
  result.exitCode = runTrainerProgram(run, options);
  result.results = grading::readResults(data.path() / "results.jsonl");
  return result;
}

class EveryExercise : public ::testing::TestWithParam<ExerciseType> {};

TEST_P(EveryExercise, FlownToItsDebriefLeavesOneResultsLine) {
  // The autopilot flies every hold as a direct entry, so it is given an arrival that calls for one.
  const grading::Exercise exercise =
      grading::randomExercise(GetParam(), 4242, {.holdArrival = grading::HoldArrival::Direct});
  const FlightRun r = flyThrough(exercise);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.results.warnings.empty());
  ASSERT_EQ(r.results.records.size(), 1u) << "one line for the attempt";
  const grading::ResultRecord& line = r.results.records.front();
  EXPECT_EQ(line.code, grading::exerciseCode(exercise));
  EXPECT_EQ(line.standard, "FAA");
  EXPECT_FALSE(line.criteria.empty());
  // The runner ended the finished task by itself, and the steady flying passed.
  EXPECT_EQ(line.overall, "passed") << line.code;
  for (const grading::ResultCriterion& c : line.criteria)
    EXPECT_TRUE(c.passed) << line.code << ": " << c.name << " " << c.valueText << ", "
                          << c.limitText;
  EXPECT_FALSE(line.mapUsed);
  EXPECT_EQ(r.debriefTop, "PASSED  FAA instrument rating ACS  " + line.code);
}

INSTANTIATE_TEST_SUITE_P(Trainer, EveryExercise,
                         ::testing::Values(ExerciseType::VorRadial, ExerciseType::NdbBearing,
                                           ExerciseType::Hold, ExerciseType::DmeArc,
                                           ExerciseType::Orientation, ExerciseType::TimeDistance,
                                           ExerciseType::IlsApproach, ExerciseType::Altitude,
                                           ExerciseType::TimedTurn,
                                           ExerciseType::NonPrecisionApproach));

// The partial-panel exercises of the book, flown to their results lines: the failures the
// code schedules come as the code says, the one in flight is reported, and the flight goes on
// by what still works.
struct PartialPanelCase {
  std::string code;
  std::string failures;                      // the results line's
  std::vector<grading::CriterionId> judged;  // graded and passed
  std::vector<grading::CriterionId> notJudged;
};

void PrintTo(const PartialPanelCase& row, std::ostream* out) {
  *out << row.code;
}

class PartialPanel : public ::testing::TestWithParam<PartialPanelCase> {};

TEST_P(PartialPanel, FlownToItsResultsLine) {
  using grading::CriterionId;
  const PartialPanelCase& row = GetParam();
  const grading::ParsedExercise parsed = grading::parseExerciseCode(row.code);
  ASSERT_TRUE(parsed.exercise) << parsed.error;
  const FlightRun r = flyThrough(*parsed.exercise);
  ASSERT_EQ(r.results.records.size(), 1u);
  const grading::ResultRecord& line = r.results.records.front();
  EXPECT_EQ(line.code, row.code);
  EXPECT_EQ(line.overall, "passed");
  EXPECT_EQ(line.failures, row.failures);
  EXPECT_FALSE(line.changedByInstructor()) << "the exercise's own failures count for the book";
  const auto find = [&](CriterionId id) -> const grading::ResultCriterion* {
    for (const grading::ResultCriterion& c : line.criteria)
      if (c.id == id) return &c;
    return nullptr;
  };
  for (const CriterionId id : row.judged) {
    const grading::ResultCriterion* c = find(id);
    ASSERT_NE(c, nullptr) << grading::criterionSpec(id).storedName;
    EXPECT_TRUE(c->passed) << c->name << " " << c->valueText << ", " << c->limitText;
    EXPECT_EQ(c->role, "graded") << c->name;
  }
  for (const CriterionId id : row.notJudged) {
    const grading::ResultCriterion* c = find(id);
    ASSERT_NE(c, nullptr) << grading::criterionSpec(id).storedName;
    EXPECT_EQ(c->valueText, "not judged") << c->name;
    EXPECT_EQ(c->role, "advisory") << c->name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trainer, PartialPanel,
    ::testing::Values(
        PartialPanelCase{"TURN-LEFT-H090-S5",
                         "",
                         {grading::CriterionId::HeadingReached, grading::CriterionId::TurnRate},
                         {}},
        PartialPanelCase{
            "VOR-R045-TO-I60-S4821-FAILHDG", "", {grading::CriterionId::LargestDeviation}, {}},
        PartialPanelCase{"HOLD-VOR-R030-RIGHT-DIRECT-S8-FAILHDG",
                         "",
                         {grading::CriterionId::HoldingAirspace, grading::CriterionId::TurnRate},
                         {grading::CriterionId::OutboundHeading}},
        PartialPanelCase{
            "NDB-HOME-S7-FAILADF90",
            "ADF failed at 90 s, failure reported at 94 s",
            {grading::CriterionId::LargestNeedleDeviation, grading::CriterionId::FailureReported,
             grading::CriterionId::DeviationToStation},
            {}}));

TEST(TrainerFlight, AnIlsInWindIsFlownToItsDebriefAndGradedByEitherStandard) {
  const grading::Exercise exercise =
      *grading::parseExerciseCode("ILS-C140-MISSED-S77-WIND200/15").exercise;
  for (const grading::Standard standard : {grading::Standard::Faa, grading::Standard::Easa}) {
    const FlightRun r = flyThrough(exercise, {.standard = standard});
    ASSERT_EQ(r.results.records.size(), 1u);
    const grading::ResultRecord& line = r.results.records.front();
    EXPECT_EQ(line.overall, "passed") << line.standard;
    for (const grading::ResultCriterion& c : line.criteria)
      EXPECT_TRUE(c.passed) << line.standard << ": " << c.name << " " << c.valueText << ", "
                            << c.limitText;
    EXPECT_EQ(line.criteria.size(), 9u) << "vectors, intercept, final and the missed approach";
    EXPECT_EQ(r.debriefTop.substr(0, 6), "PASSED") << r.debriefTop;
  }
}

TEST(TrainerFlight, EachAltitudeTaskIsFlownOnTheAltimeterToItsResultsLine) {
  struct Case {
    const char* code;
    std::size_t criteria;  // the heading or the fix; held, overshoot; a descent's rate
  };
  for (const Case c : {Case{"ALT-LEVEL-A3000-S12", 3}, Case{"ALT-DESCENT-V600-A2500-S13", 4},
                       Case{"ALT-FIX-R045-D8-A2000-S14-WIND300/15", 3}}) {
    const grading::Exercise exercise = *grading::parseExerciseCode(c.code).exercise;
    const FlightRun r = flyThrough(exercise, {.standard = grading::Standard::Easa});
    ASSERT_EQ(r.results.records.size(), 1u) << c.code;
    const grading::ResultRecord& line = r.results.records.front();
    EXPECT_EQ(line.code, c.code);
    EXPECT_EQ(line.overall, "passed") << c.code;
    for (const grading::ResultCriterion& criterion : line.criteria)
      EXPECT_TRUE(criterion.passed) << c.code << ": " << criterion.name << " "
                                    << criterion.valueText << ", " << criterion.limitText;
    EXPECT_EQ(line.criteria.size(), c.criteria) << c.code;
  }
}

// The first seed on which a hold in lieu of final course 180, right turns, is entered directly
// (the autopilot's entry) from its arrival heading, well clear of a sector's edge.
std::string directHoldCode(const std::string& before, const std::string& after) {
  for (int seed = 1;; ++seed) {
    const std::string code = before + "-HOLDR-S" + std::to_string(seed) + after;
    const grading::Exercise e = *grading::parseExerciseCode(code).exercise;
    const grading::EntryCall call =
        grading::entryFor(e.startHeading, 180, grading::TurnDirection::Right, 5);
    if (call.recommended == grading::HoldEntry::Direct && !call.nearEdge()) return code;
  }
}

// Each arrival onto the ILS and onto a VOR or an NDB approach, from the clearance to the
// debrief and the results line: an option of any approach's code, judged by its own criteria
// and the approach's. The autopilot enters a hold in lieu directly, so it is given an arrival
// heading that calls for it.
TEST(TrainerFlight, EachArrivalIsFlownToItsDebriefAndGradedWithItsOwnCriteria) {
  struct Case {
    std::string code;
    grading::CriterionId own;
  };
  for (const Case& row :
       {Case{"ILS-C270-INSIGHT-PTL-S40", grading::CriterionId::ReversalSide},
        Case{"ILS-C090-MISSED-PTR-S41", grading::CriterionId::ReversalIntercept},
        Case{directHoldCode("ILS-C180-INSIGHT", ""), grading::CriterionId::HoldEntry},
        Case{"ILS-C180-MISSED-ARC-D12-R090-S43", grading::CriterionId::ArcDistance},
        Case{"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S40", grading::CriterionId::ReversalSide},
        Case{"APP-NDB-C090-MAPTIME-MDA560-MISSED-PTR-D8-S41",
             grading::CriterionId::ReversalIntercept},
        Case{directHoldCode("APP-NDB-C180-MAPSTN-MDA560-INSIGHT", "-WIND200/10"),
             grading::CriterionId::HoldEntry},
        Case{"APP-VOR-C180-MAPD1.0-MDA480-MISSED-ARC-D12-R090-S43",
             grading::CriterionId::ArcDistance}}) {
    SCOPED_TRACE(row.code);
    const FlightRun r = flyThrough(*grading::parseExerciseCode(row.code).exercise);
    ASSERT_EQ(r.results.records.size(), 1u);
    const grading::ResultRecord& line = r.results.records.front();
    EXPECT_EQ(line.code, row.code);
    EXPECT_EQ(line.overall, "passed");
    bool judged = false;
    for (const grading::ResultCriterion& c : line.criteria) {
      EXPECT_TRUE(c.passed) << c.name << " " << c.valueText << ", " << c.limitText;
      judged = judged || c.name == grading::criterionSpec(row.own).storedName;
    }
    EXPECT_TRUE(judged) << grading::criterionSpec(row.own).storedName;
    // A code longer than the screen's row is cut at its edge.
    const std::string top = "PASSED  FAA instrument rating ACS  " + row.code;
    EXPECT_EQ(r.debriefTop, top.substr(0, std::max(r.debriefTop.size(), std::size_t{60})));
  }
}

// The last two fly their missed approach into the hold, to the end of one circuit; the last
// tunes the VOR of its step-down's cross radial on the way, and then the holding fix.
TEST(TrainerFlight, EachNonPrecisionApproachIsFlownToItsDebriefAndGradedByEitherStandard) {
  for (const char* code :
       {"APP-NDB-C200-MAPTIME-MDA560-MISSED-S32-WIND170/15",
        "APP-VOR-C090-MAPSTN-MDA480-INSIGHT-S33-WIND250/20",
        "APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-S34", "APP-VOR-C090-MAPD1.0-MDA480-HOLD-S37",
        "APP-VOR-C090-MAPD1.0-MDA480-SDR360/1000-HOLD-S37"}) {
    const grading::Exercise exercise = *grading::parseExerciseCode(code).exercise;
    for (const grading::Standard standard : {grading::Standard::Faa, grading::Standard::Easa}) {
      SCOPED_TRACE(std::string(code) + " " + std::string(grading::standardName(standard)));
      const FlightRun r = flyThrough(exercise, {.standard = standard});
      ASSERT_EQ(r.results.records.size(), 1u);
      const grading::ResultRecord& line = r.results.records.front();
      EXPECT_EQ(line.code, code);
      EXPECT_EQ(line.overall, "passed");
      for (const grading::ResultCriterion& c : line.criteria)
        EXPECT_TRUE(c.passed) << c.name << " " << c.valueText << ", " << c.limitText;
      EXPECT_EQ(r.debriefTop.substr(0, 6), "PASSED") << r.debriefTop;
      // With its hold the table is longer than the screen: it says what it leaves out.
      EXPECT_EQ(r.debriefTable.find("more not shown") != std::string::npos,
                exercise.approach.missedHold)
          << r.debriefTable;
    }
  }
}

TEST(TrainerFlight, EscBeforeTheTaskIsDoneIsRecordedAsAbandonedWithTheMapUsed) {
  const FlightRun r =
      flyThrough(grading::randomExercise(ExerciseType::Hold, 7), {.escapeEarly = true});
  ASSERT_EQ(r.results.records.size(), 1u);
  EXPECT_EQ(r.results.records.front().overall, "abandoned");
  EXPECT_TRUE(r.results.records.front().mapUsed);
  EXPECT_EQ(r.debriefTop.substr(0, 9), "ABANDONED") << r.debriefTop;
  EXPECT_EQ(r.mapAircraftBeforeA, 0) << "the map shows no aircraft until A";
  EXPECT_GT(r.mapAircraftAfterA, 10);
}

TEST(TrainerFlight, TheSameCodeFliesAndGradesAlikeOnEveryAdapter) {
  // Only the map's picture knows the screen's pixel shape; the world and the grading do not.
  const grading::Exercise exercise = grading::randomExercise(ExerciseType::DmeArc, 99);
  const FlightRun vga = flyThrough(exercise);
  ASSERT_EQ(vga.results.records.size(), 1u);
  for (const Adapter adapter : {Adapter::Ega, Adapter::Hercules}) {
    const FlightRun other = flyThrough(exercise, {.adapter = adapter});
    ASSERT_EQ(other.results.records.size(), 1u);
    EXPECT_EQ(other.results.records.front().criteria, vga.results.records.front().criteria);
  }
}

TEST(TrainerFlight, ACodeTypedOnTheMenuIsFlownAndGradedByTheStandardChosen) {
  const grading::Exercise exercise = grading::randomExercise(ExerciseType::NdbBearing, 31);
  const FlightRun r =
      flyThrough(exercise, {.standard = grading::Standard::Easa, .typedOnMenu = true});
  ASSERT_EQ(r.results.records.size(), 1u);
  const grading::ResultRecord& line = r.results.records.front();
  EXPECT_EQ(line.code, grading::exerciseCode(exercise)) << "typed in small letters";
  EXPECT_EQ(line.standard, "EASA");
  EXPECT_EQ(r.debriefTop.find("EASA instrument rating skill test"), line.overall.size() + 2)
      << r.debriefTop;
}

}  // namespace
}  // namespace norvane::training
