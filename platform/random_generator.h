// The program's random numbers: a 32-bit linear congruential generator that starts from seed 0
// and is never reseeded, so every run draws the same numbers in the same order.
#pragma once

#include <cstdint>

namespace norvane {

class RandomGenerator {
 public:
  // An integer from 0 to n - 1; 0 when n is not positive.
  int next(int n) {
    seed_ = seed_ * 134775813U + 1U;
    if (n <= 0) return 0;
    return static_cast<int>((seed_ >> 16) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace norvane
