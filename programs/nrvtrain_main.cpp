#include "platform/sdl/window_backend.h"
#include "programs/trainer_program.h"

// NORVANE_PROGRAM_NAME, NORVANE_PROGRAM_TITLE, NORVANE_PROGRAM_SUMMARY and NORVANE_WINDOW_CLASS
// come from the build's list of programs.
int main(int argc, char** argv) {
  return norvane::runTrainerMain(
      {{NORVANE_PROGRAM_NAME, NORVANE_PROGRAM_SUMMARY,
        "[EXERCISE] [--standard faa|easa] [--book FILE]",
        "  --standard faa|easa  grade by the FAA instrument rating ACS "
        "(the default) or the EASA instrument rating skill test\n"
        "  --book FILE          follow the course in FILE, in the book's format, in place of "
        "the one the trainer carries\n"},
       {argv + 1, argv + argc}},
      norvane::windowBackendMaker({NORVANE_WINDOW_CLASS, NORVANE_PROGRAM_TITLE}));
}
