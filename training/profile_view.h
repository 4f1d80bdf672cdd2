// An approach drawn from the side, as the debrief shows it beneath the plan view and in its
// details: altitude against the distance to the threshold, the glideslope and its band, the DA,
// the profile flown and an x where a failed criterion measured it.
#pragma once

#include "grading/debrief_data.h"
#include "sim/run.h"

namespace norvane::training {

struct ProfileBox {
  int left, top, right, bottom;
};

void drawProfile(Run& run, const grading::ApproachProfile& profile, const ProfileBox& box);

}  // namespace norvane::training
