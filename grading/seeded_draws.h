// Values drawn from an exercise's seed. The arithmetic is our own (SplitMix64) rather than a
// standard library distribution, whose results differ between libraries: a code must give the
// same flight on every build.
#pragma once

#include <cstdint>

namespace norvane::grading {

class SeededDraws {
 public:
  // `stream` keeps the draws for different purposes of one seed apart.
  SeededDraws(std::uint64_t seed, std::uint64_t stream)
      : state_(seed * 0x9E3779B97F4A7C15ULL + stream * 0xD1B54A32D192ED03ULL) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A whole number in [least, most].
  int between(int least, int most) {
    const auto span = static_cast<std::uint64_t>(most - least) + 1;
    return least + static_cast<int>(next() % span);
  }

  // A number in [least, most] in hundredths, so that it prints and repeats exactly.
  double between(double least, double most) {
    const int hundredths = between(0, static_cast<int>((most - least) * 100 + 0.5));
    return least + hundredths / 100.0;
  }

  bool coin() { return (next() >> 63) != 0; }

 private:
  std::uint64_t state_;
};

}  // namespace norvane::grading
