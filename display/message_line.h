// The status row: the message line and the three switch boxes, each rewritten on its own.
#pragma once

#include <string_view>

#include "core/run.h"

namespace norvane {

void showMessage(Run& run, std::string_view text);
void showTrackState(Run& run);
void showAircraftState(Run& run);
void showOmniState(Run& run);

}  // namespace norvane
