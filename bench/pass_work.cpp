// A fixed number of main-loop passes of one kind, for counting what they cost with callgrind
// (instructions do not depend on what else the machine runs), and the pixels they write against
// the pixels they change:
//
//   norvane_pass_work busy 2000
//   valgrind --tool=callgrind --toggle-collect='*measuredPasses*' norvane_pass_work busy 2000
//
// Kinds: idle, busy (as in norvane_bench), title (steps of the title-screen animation).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/support/bench_passes.h"

namespace {

// Kept out of line so that callgrind can count exactly these instructions.
[[gnu::noinline]] void measuredPasses(norvane::test_support::PassKind& kind, long passes) {
  for (long i = 0; i < passes; ++i)
    kind.pass();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: norvane_pass_work idle|busy|title PASSES\n");
    return 2;
  }
  auto kind = norvane::test_support::makePassKind(argv[1]);
  const long passes = std::strtol(argv[2], nullptr, 10);
  if (!kind || passes <= 0) {
    std::fprintf(stderr, "norvane_pass_work: unknown kind %s or bad count %s\n", argv[1], argv[2]);
    return 2;
  }
  const std::uint64_t before = kind->graphics().pixelsWritten();
  measuredPasses(*kind, passes);
  const std::uint64_t written = kind->graphics().pixelsWritten() - before;
  std::printf("%s: %ld passes, %.1f pixels written a pass\n", argv[1], passes,
              static_cast<double>(written) / static_cast<double>(passes));
  return 0;
}
