// The altitude exercises flown by the tests' pilot over the trainer's world: the heading given
// (or the radial inbound to the fix) and the keypad's vertical speed toward the altitude, eased
// off near it and levelled there; and the ways of flying them wrongly the grading must catch.
#pragma once

#include <algorithm>

#include "grading/exercise.h"
#include "grading/standards.h"
#include "world_pilot.h"

namespace norvane::training {

struct AltitudeFlying {
  double levelOffBy = 0;  // feet above the altitude assigned where the pilot levels off
  double rateShare = 1;   // of a descent's rate, as flown
};

// A level-off's climb or descent at 500 ft a minute, a descent's at its rate, a fix's at 800
// (to be level before the fix in any wind the codes allow).
inline void flyAltitude(WorldPilot& p, grading::Standard standard, AltitudeFlying flying = {}) {
  constexpr double kLevelOffRate = 500;
  constexpr double kFixRate = 800;
  constexpr double kEaseOff = 3;  // feet a minute for each foot still to go
  const grading::AltitudeTask& task = p.exercise().altitude;
  const double target = task.altitude + flying.levelOffBy;
  double rate = kLevelOffRate;
  if (task.manoeuvre == grading::AltitudeManoeuvre::Descent) rate = task.rate * flying.rateShare;
  if (task.manoeuvre == grading::AltitudeManoeuvre::CrossFix) rate = kFixRate;
  p.climbAt(
      [&p, target, rate] { return std::clamp(kEaseOff * (target - p.altitude()), -rate, rate); });
  if (task.manoeuvre == grading::AltitudeManoeuvre::CrossFix) {
    const double inbound = task.radial + 180.0;
    p.setObs(inbound);
    p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), inbound); });
    return;
  }
  const double heading = p.exercise().startHeading;
  p.flyUntilDone(standard, [heading] { return heading; });
}

}  // namespace norvane::training
