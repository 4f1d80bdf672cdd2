// The ADF needle, pointing to the selected station relative to the nose.
#pragma once

#include "core/run.h"

namespace norvane {

void drawAdfNeedle(Run& run);

}  // namespace norvane
