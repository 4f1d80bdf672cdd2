/*
 * Holds a constant table of the programs, each with a function that runs its whole process and the
 * keys it offers on each screen. The table is built from the bottom up: lists of keys, then lists
 * of screens that point to them, then the program entries that point to the screens. Callers
 * either walk it through programTable or look up one entry by name with findProgram. The spans
 * hold no copies, so the arrays they point to must stay at namespace scope, where they live as
 * long as the program.
 */
#include "program_table.h"

#include <algorithm>
#include <array>

#include "programs/program.h"
#include "programs/trainer_program.h"
#include "training/trainer_keys.h"

namespace norvane {

namespace {

// The keypad's flying keys, as each edition reads them.
constexpr std::array kSimFlying{
    PadKey{"KP4", "turn left"},
    PadKey{"KP5", "fly straight"},
    PadKey{"KP6", "turn right"},
    PadKey{"KP8", "more thrust"},
    PadKey{"KP2", "less thrust"},
    PadKey{"SPACE", "cut the thrust"},
    PadKey{"+", "OBS up"},
    PadKey{"-", "OBS down"},
    PadKey{"K", "keyboard steering"},
    PadKey{"J", "joystick steering"},
    PadKey{"Y", "yoke steering"},
    PadKey{"C", "calibrate"},
    PadKey{"ESC", "end the flight"},
};
// Shared by nrvsim and nrvdemo, since runProgram shows the same title screen for either edition.
constexpr std::array kTitle{
    PadKey{"ENTER", "start"},
    PadKey{"ESC", "end the program"},
};
// The names are the same constants that runProgram passes to showKeyScreen, so the table and the
// announced screen cannot drift apart. The title comes first because the first screen is the one a
// start shows.
constexpr std::array kSimScreens{
    PadScreen{kTitleKeyScreen, kTitle},
    PadScreen{kEditionFlightKeyScreen, kSimFlying},
};

// The lesson presses its own keys; the pilot only starts and ends it.
constexpr std::array kDemoWatching{
    PadKey{"ESC", "end the lesson"},
};
// The second screen has the same name as in nrvsim, because runProgram announces one flight screen
// for both editions; what differs is the list of keys behind it.
constexpr std::array kDemoScreens{
    PadScreen{kTitleKeyScreen, kTitle},
    PadScreen{kEditionFlightKeyScreen, kDemoWatching},
};

// The digits 1 to 9 each ask for a new exercise of one type, and the letters open other screens or
// change options.
constexpr std::array kTrainerMenu{
    PadKey{"ENTER", "fly the exercise"},
    PadKey{"B", "the book"},
    PadKey{"1", "new VOR radial"},
    PadKey{"2", "new NDB bearing"},
    PadKey{"3", "new hold"},
    PadKey{"4", "new DME arc"},
    PadKey{"5", "new orientation"},
    PadKey{"6", "new time and distance"},
    PadKey{"7", "new approach"},
    PadKey{"8", "new altitude and descent"},
    PadKey{"9", "new timed turn"},
    PadKey{"C", "type a code"},
    PadKey{"D", "quick drills"},
    PadKey{"S", "standard"},
    PadKey{"R", "ADF card or RMI"},
    PadKey{"W", "wind"},
    PadKey{"E", "hold arrival"},
    PadKey{"I", "heading readout"},
    PadKey{"H", "help"},
    PadKey{"ESC", "quit"},
};
// The two columns are read across, so the pad's order is ENTER, A, B, C and so on. Lessons take
// the letters A to M and exercises the digits 1 to 5, which leaves V free for the replay; a new
// key has to avoid both ranges.
constexpr std::array kTrainerBook{
    PadKey{"ENTER", "fly the next"}, PadKey{"A", "lesson A"},
    PadKey{"B", "lesson B"},         PadKey{"C", "lesson C"},
    PadKey{"D", "lesson D"},         PadKey{"E", "lesson E"},
    PadKey{"F", "lesson F"},         PadKey{"G", "lesson G"},
    PadKey{"H", "lesson H"},         PadKey{"I", "lesson I"},
    PadKey{"J", "lesson J"},         PadKey{"K", "lesson K"},
    PadKey{"L", "lesson L"},         PadKey{"M", "lesson M (or the drills)"},
    PadKey{"PGDN", "next page"},     PadKey{"PGUP", "previous page"},
    PadKey{"1", "exercise 1"},       PadKey{"2", "exercise 2"},
    PadKey{"3", "exercise 3"},       PadKey{"4", "exercise 4"},
    PadKey{"5", "exercise 5"},       PadKey{"V", "replay (then 1 to 5)"},
    PadKey{"ESC", "back"},
};
// Turning and the OBS use the same keys as in nrvsim, but KP8 and KP2 are offered here as speed
// rather than thrust, and SPACE is absent.
constexpr std::array kTrainerFlying{
    PadKey{"KP4", "turn left"},
    PadKey{"KP5", "roll out"},
    PadKey{"KP6", "turn right"},
    PadKey{"KP8", "faster"},
    PadKey{"KP2", "slower"},
    PadKey{"+", "OBS up"},
    PadKey{"-", "OBS down"},
    PadKey{"N", "next station"},
    PadKey{"O", "course on the map"},
    PadKey{"A", "aircraft on the map"},
    PadKey{"P", "pause"},
    PadKey{"T", "stopwatch"},
    PadKey{"F", "report a failure"},
    PadKey{"ENTER", "answer"},
    PadKey{"ESC", "end, to the debrief"},
};
// ENTER and R differ in what is flown next: a new exercise of the same type, or the same one
// again. V means replay here as it does in the book.
constexpr std::array kTrainerDebrief{
    PadKey{"ENTER", "new of this type"},
    PadKey{"R", "fly it again"},
    PadKey{"D", "details"},
    PadKey{"V", "replay"},
    PadKey{"S", "save the picture"},
    PadKey{"ESC", "menu"},
};
// F is "faster" here but "report a failure" in flight, so a key's meaning holds for its own screen
// alone.
constexpr std::array kTrainerReplay{
    PadKey{"P", "pause"},      PadKey{"F", "faster"},    PadKey{"SPACE", "a second on"},
    PadKey{"J", "next event"}, PadKey{"C", "take over"}, PadKey{"ESC", "back"},
};
// The digits are labelled with themselves because they type a number, which BACKSPACE corrects.
// The letters stand for answers in words: direct, teardrop and parallel are the three ways to
// enter a hold, followed by the pairs ahead and behind, left and right.
constexpr std::array kTrainerDrills{
    PadKey{"1", "1"},
    PadKey{"2", "2"},
    PadKey{"3", "3"},
    PadKey{"4", "4"},
    PadKey{"5", "5"},
    PadKey{"6", "6"},
    PadKey{"7", "7"},
    PadKey{"8", "8"},
    PadKey{"9", "9"},
    PadKey{"0", "0"},
    PadKey{"BACKSPACE", "rub out"},
    PadKey{"D", "direct"},
    PadKey{"T", "teardrop"},
    PadKey{"P", "parallel"},
    PadKey{"A", "ahead"},
    PadKey{"B", "behind"},
    PadKey{"L", "left"},
    PadKey{"R", "right"},
    PadKey{"ENTER", "answer"},
    PadKey{"SPACE", "next question"},
    PadKey{"ESC", "end the round"},
};
// The menu must stay first, as the screen a start shows. The names come from the trainer's own key
// constants rather than from text repeated here.
constexpr std::array kTrainerScreens{
    PadScreen{training::kMenuKeyScreen, kTrainerMenu},
    PadScreen{training::kBookKeyScreen, kTrainerBook},
    PadScreen{training::kFlightKeyScreen, kTrainerFlying},
    PadScreen{training::kDebriefKeyScreen, kTrainerDebrief},
    PadScreen{training::kReplayKeyScreen, kTrainerReplay},
    PadScreen{training::kDrillsKeyScreen, kTrainerDrills},
};

// Each program answers --help and --version in the page as on the terminal; the summaries
// (NORVANE_NRVDEMO_SUMMARY, ...) come from the build's list of programs.
constexpr std::array kPrograms{
    ProgramEntry{"nrvtrain", "The trainer: graded exercises with a debrief",
                 [](int argc, char** argv, const BackendMaker& makeWindow) {
                   // argv + 1 leaves out the program's own name, so argc must be at least 1. The
                   // lambdas in this table capture nothing, which lets them convert to the plain
                   // function pointer in ProgramEntry.
                   return runTrainerMain(
                       {{"nrvtrain", NORVANE_NRVTRAIN_SUMMARY, kTrainerArguments, kTrainerOptions},
                        {argv + 1, argv + argc}},
                       makeWindow);
                 },
                 kTrainerScreens},
    ProgramEntry{"nrvsim", "Free flight: the simulator, flown by you",
                 [](int argc, char** argv, const BackendMaker& makeWindow) {
                   // With no keys text given, answerInfoRequest leaves --keys unanswered and the
                   // simulator starts as it does without arguments.
                   return runMain(simEdition(), makeWindow,
                                  {{"nrvsim", NORVANE_NRVSIM_SUMMARY}, {argv + 1, argv + argc}});
                 },
                 kSimScreens},
    ProgramEntry{"nrvdemo", "The lesson: a guided flight that plays itself; you watch",
                 [](int argc, char** argv, const BackendMaker& makeWindow) {
                   // Arguments are handed on here, so --help and --version are answered, which the
                   // main function of nrvdemo does not do.
                   return runMain(demoEdition(), makeWindow,
                                  {{"nrvdemo", NORVANE_NRVDEMO_SUMMARY}, {argv + 1, argv + argc}});
                 },
                 kDemoScreens},
};

}  // namespace

// The span stays valid for the whole run and keeps the order of the table.
std::span<const ProgramEntry> programTable() {
  return kPrograms;
}

const ProgramEntry* findProgram(std::string_view name) {
  // The pointer declaration relies on std::array iterators being plain pointers. The match is
  // exact, including upper and lower case.
  const auto* found = std::find_if(kPrograms.begin(), kPrograms.end(),
                                   [&](const ProgramEntry& entry) { return entry.name == name; });
  // The end pointer must not be read as an entry, so an unknown name becomes nullptr.
  return found == kPrograms.end() ? nullptr : found;
}

}  // namespace norvane
