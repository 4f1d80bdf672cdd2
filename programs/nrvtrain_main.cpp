#include "platform/sdl/window_backend.h"
#include "programs/trainer_program.h"

int main(int argc, char** argv) {
  return norvane::runTrainerMain(argc, argv, norvane::makeWindowBackend);
}
