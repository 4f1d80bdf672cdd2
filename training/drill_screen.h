// The quick drills on the screen: the trainer's panel and map showing each question as the
// student meets it in flight, the answer by a key within the time limit, and what was right,
// with the picture that explains it; and the drills' own screen with each drill's progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "grading/drill_results.h"
#include "sim/run.h"

namespace norvane::training {

// One round of `kind`, its questions drawn from `roundSeed`: kDrillQuestions answers, fewer
// when the student ends it with ESC.
std::vector<grading::DrillAnswer> runDrillRound(Run& run, grading::DrillKind kind,
                                                std::uint32_t roundSeed);

// A round of `kind` kept in the results in `dataFolder`; what became of it, in one line.
std::string flyDrillRound(Run& run, grading::DrillKind kind,
                          const std::filesystem::path& dataFolder);

// The drills' rounds kept in the results in `dataFolder`; none without one.
std::vector<grading::DrillRecord> drillRecordsIn(const std::filesystem::path& dataFolder);

// Each drill with its progress from the results in `dataFolder`; 1 to 3 flies a round of one
// and keeps its line there, ESC goes back.
void showDrills(Run& run, const std::filesystem::path& dataFolder);

// "24 answers  83% right  streak 5 (best 9)  quickest 1.9 s", or that it was never tried.
std::string drillProgressText(const grading::DrillProgress& progress);

}  // namespace norvane::training
