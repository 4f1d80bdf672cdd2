#include "program_table.h"

#include <algorithm>
#include <array>

#include "programs/program.h"
#include "programs/trainer_program.h"

namespace norvane {

namespace {

constexpr std::array kPrograms{
    ProgramEntry{"nrvdemo", "The lesson: a guided flight through every instrument",
                 [](int, char**, const BackendMaker& makeWindow) {
                   return runMain(demoEdition(), makeWindow);
                 }},
    ProgramEntry{"nrvsim", "Free flight: the simulator, flown by you",
                 [](int, char**, const BackendMaker& makeWindow) {
                   return runMain(simEdition(), makeWindow);
                 }},
    ProgramEntry{"nrvtrain", "The trainer: graded exercises with a debrief",
                 [](int argc, char** argv, const BackendMaker& makeWindow) {
                   return runTrainerMain({{"nrvtrain", "Graded exercises with a debrief",
                                           "[EXERCISE] [--standard faa|easa] [--book FILE]"},
                                          {argv + 1, argv + argc}},
                                         makeWindow);
                 }},
};

}  // namespace

std::span<const ProgramEntry> programTable() {
  return kPrograms;
}

const ProgramEntry* findProgram(std::string_view name) {
  const auto* found = std::find_if(kPrograms.begin(), kPrograms.end(),
                                   [&](const ProgramEntry& entry) { return entry.name == name; });
  return found == kPrograms.end() ? nullptr : found;
}

}  // namespace norvane
