// The help: the keys, the instruments, what the trainer leaves out; each criterion with the
// source of its number and its role under each standard; the rules the grading judges by; and
// every number the grading uses with its source. Any key turns the pages, ESC goes back.
#pragma once

#include "sim/run.h"

namespace norvane::training {

void showHelp(Run& run);

}  // namespace norvane::training
