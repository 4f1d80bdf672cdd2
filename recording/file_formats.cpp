/*
 * Turns a mark into its 42-byte record and back, both directions walking one shared list of field
 * pointers so that they keep the same order.
 */
#include "file_formats.h"

#include <algorithm>

#include "platform/real48.h"

namespace norvane {

namespace {

// The fields in the order of the marks file.
std::array<double*, kRealsPerMark> fieldsOf(Mark& mark) {
  return {&mark.thrust, &mark.obs,           &mark.heading,  &mark.x,
          &mark.y,      &mark.windDirection, &mark.windSpeed};
}

}  // namespace

MarkRecord encodeMark(const Mark& mark) {
  // The pointer list needs a mark it may write to, so the const argument is copied first.
  Mark copy = mark;
  MarkRecord record{};
  const auto fields = fieldsOf(copy);
  for (std::size_t i = 0; i < kRealsPerMark; ++i) {
    const Real48 bytes = encodeReal48(*fields[i]);
    // Real i starts at byte i * 6: the heading, i = 2, fills bytes 12 to 17.
    std::copy(bytes.begin(), bytes.end(),
              record.begin() + static_cast<std::ptrdiff_t>(i * kRealBytes));
  }
  return record;
}

Mark decodeMark(const MarkRecord& record) {
  Mark mark;
  const auto fields = fieldsOf(mark);
  for (std::size_t i = 0; i < kRealsPerMark; ++i) {
    Real48 bytes{};
    const auto from = record.begin() + static_cast<std::ptrdiff_t>(i * kRealBytes);
    std::copy(from, from + static_cast<std::ptrdiff_t>(kRealBytes), bytes.begin());
    *fields[i] = decodeReal48(bytes);
  }
  return mark;
}

}  // namespace norvane
