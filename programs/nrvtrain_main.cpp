#include "platform/sdl/window_backend.h"
#include "programs/trainer_program.h"

// NORVANE_PROGRAM_NAME, NORVANE_PROGRAM_TITLE, NORVANE_PROGRAM_SUMMARY and NORVANE_WINDOW_CLASS
// come from the build's list of programs.
int main(int argc, char** argv) {
  return norvane::runTrainerMain(
      {{NORVANE_PROGRAM_NAME, NORVANE_PROGRAM_SUMMARY, norvane::kTrainerArguments,
        norvane::kTrainerOptions},
       {argv + 1, argv + argc}},
      norvane::windowBackendMaker({NORVANE_WINDOW_CLASS, NORVANE_PROGRAM_TITLE}));
}
