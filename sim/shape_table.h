// The outlines of needles, arrows, the runway and the aircraft: rows of (angle, radius), the
// angle measured from the shape's own forward direction.
#pragma once

#include <array>
#include <cstdint>

namespace norvane {

struct ShapeRow {
  std::int16_t angle;
  std::int16_t radius;
};

inline constexpr std::array<ShapeRow, 32> kShapeTable{{
    {40, 80},  {140, 80}, {220, 80}, {320, 80},                                  // not drawn
    {356, 80}, {4, 80},   {176, 80}, {184, 80}, {356, 80}, {0, 75},  {180, 75},  // runway
    {0, 80},   {180, 70}, {7, 55},   {353, 55},                                  // arrow
    {180, 1},                                                                    // VOR needle
    {0, 58},   {351, 30}, {306, 38}, {288, 32}, {321, 12}, {266, 8}, {253, 24},
    {232, 29}, {128, 29}, {107, 24}, {94, 8},   {39, 12},  {72, 32}, {54, 38},
    {9, 30},   {0, 58},  // aircraft seen from above, nose first, closed
}};

inline constexpr int kRunwayFirstRow = 4;
inline constexpr int kArrowFirstRow = 11;
inline constexpr int kVorNeedleRow = 15;
inline constexpr int kAircraftFirstRow = 16;
inline constexpr int kAircraftPoints = 16;

}  // namespace norvane
