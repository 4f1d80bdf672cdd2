// The quick drills on the screen: the trainer's panel and map showing each question as the
// student meets it in flight, the answer by a key within the time limit, and what was right,
// with the picture that explains it; and the drills' own screen with each drill's progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grading/drill_results.h"
#include "platform/durable_files.h"
#include "sim/run.h"

namespace norvane::training {

// One round of `kind`, its questions drawn from `roundSeed`: kDrillQuestions answers, fewer
// when the student ends it with ESC.
std::vector<grading::DrillAnswer> runDrillRound(Run& run, grading::DrillKind kind,
                                                std::uint32_t roundSeed);

// What became of a round: one line to show, and whether its line is in the results.
struct DrillRoundEnd {
  std::string note;
  bool answered = false;  // false: nothing was to be kept
  Kept kept = Kept::No;   // of an answered round
  std::string problem;    // why it is not kept, or not known to be safe
};

// A round of `kind` kept in the results in `dataFolder`.
DrillRoundEnd flyDrillRound(Run& run, grading::DrillKind kind,
                            const std::filesystem::path& dataFolder);

// Each drill with its progress as `drillsNow` gives it (in the order of kDrillKinds); 1 to 3
// flies a round of one and keeps its line in the results in `dataFolder` (`roundEnded` hears
// of each), ESC goes back.
void showDrills(Run& run, const std::filesystem::path& dataFolder,
                const std::function<std::vector<grading::DrillProgress>()>& drillsNow,
                const std::function<void(const DrillRoundEnd&)>& roundEnded);

// "24 answers  83% right  streak 5 (best 9)  quickest 1.9 s", or that it was never tried.
std::string drillProgressText(const grading::DrillProgress& progress);

}  // namespace norvane::training
