/*
 * Runs the program as the sim edition and returns its status.
 */
#include "core/program.h"

int main() {
  return norvane::runMain(norvane::simEdition());
}
