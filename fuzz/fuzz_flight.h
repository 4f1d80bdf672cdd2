// A bounded flight on the headless machine for the fuzz targets: any input must fly without a
// fault, and no run may hang.
#pragma once

#include <unistd.h>
#include <filesystem>

#include "programs/main_loop.h"
#include "tests/support/test_support.h"

namespace norvane::fuzzing {

inline constexpr int kPasses = 3000;

// The marks file and anything else a flight writes stay in a folder of the fuzzer's own.
inline void enterScratchFolder() {
  static const bool entered = [] {
    const auto folder =
        std::filesystem::temp_directory_path() / ("norvane-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return true;
  }();
  (void)entered;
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
