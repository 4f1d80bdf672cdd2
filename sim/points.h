// The points a drawing keeps between passes: the instruments' in 32 bits, the outlines of the
// aircraft (on the map and on the title screen) in 16, as the program kept them.
#pragma once

#include <cstdint>

namespace norvane {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Point16 {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

}  // namespace norvane
