// An approach drawn from the side, as the debrief shows it beneath the plan view and in its
// details: altitude against the distance to the threshold, the glideslope and its band and the
// DA (or a non-precision approach's minimums stepping down to the MDA, and the MAP), the profile
// flown and an x where a failed criterion measured it.
#pragma once

#include "grading/debrief_data.h"
#include "sim/run.h"

namespace norvane::training {

struct ProfileBox {
  int left, top, right, bottom;
};

// Where distances and altitudes fall in a box: the far end on the left, the threshold on the
// right, sea level at the bottom.
struct ProfileScale {
  ProfileBox box;
  double farthestNm = 1;
  double ceilingFeet = 1;
  int x(double distanceNm) const;
  int y(double altitudeFeet) const;
};
ProfileScale profileScale(const grading::ApproachProfile& profile, const ProfileBox& box);

void drawProfile(Run& run, const grading::ApproachProfile& profile, const ProfileBox& box);

}  // namespace norvane::training
