// The wind text and its small arrow.
#pragma once

#include "core/run.h"

namespace norvane {

void drawWindIndicator(Run& run);

}  // namespace norvane
