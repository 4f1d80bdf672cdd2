#include "platform/sdl/window_backend.h"
#include "programs/program.h"

// NORVANE_PROGRAM_NAME and NORVANE_PROGRAM_SUMMARY come from the build's list of programs.
int main(int argc, char** argv) {
  return norvane::runMain(
      norvane::simEdition(), norvane::makeWindowBackend,
      {{NORVANE_PROGRAM_NAME, NORVANE_PROGRAM_SUMMARY}, {argv + 1, argv + argc}});
}
