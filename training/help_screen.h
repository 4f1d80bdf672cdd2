// The help: the keys, the instruments, what the trainer leaves out, and every number the
// grading uses with its source. Two pages; any key turns them, ESC goes back.
#pragma once

#include "sim/run.h"

namespace norvane::training {

void showHelp(Run& run);

}  // namespace norvane::training
