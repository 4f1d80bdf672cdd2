// A bounded flight on the headless machine for the fuzz targets: any input must fly without a
// fault, and no run may hang.
#pragma once

#include <filesystem>

#include "programs/main_loop.h"
#include "sim/state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace norvane::fuzzing {

inline constexpr int kPasses = 3000;

// The marks file and anything else a flight writes stay in a folder of the fuzzer's own.
// The folder goes when the process ends.
inline void enterScratchFolder() {
  static const test_support::TempFolder folder("fuzz");
  std::filesystem::current_path(folder.path());
}

inline void flyBounded(test_support::HeadlessRun& h) {
  try {
    startFlight(h.run);
    for (int pass = 0; pass < kPasses && !h.run.state.switches.quitRequested; ++pass) {
      runPass(h.run);
      h.run.machine.endPass();
    }
  } catch (const MachineLimitReached&) {
    // A view that waits a long time per sample is cut off like a headless run.
  }
}

inline Settings boundedSettings() {
  Settings settings;
  settings.limitMs = 600000;
  settings.heapBytes = 65536;
  return settings;
}

}  // namespace norvane::fuzzing
