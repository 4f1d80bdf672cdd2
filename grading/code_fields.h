// The pieces of the code grammar that every exercise type reads its fields with: the code split
// at its dashes, tagged numbers and degrees, TO or FROM, the station, and the message that names
// the field and what it accepts; and the three-digit degrees the codes and clearances write.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/exercise.h"

namespace norvane::grading {

// A code split at its dashes, read front to back; every failure names the field.
class CodeFields {
 public:
  explicit CodeFields(std::string_view text);

  bool atEnd() const { return next_ >= fields_.size(); }
  const std::string& peek() const;
  std::string take(std::string_view what);

 private:
  std::vector<std::string> fields_;
  std::size_t next_ = 0;
};

// Text from the command line as a message may quote it: one line of printable characters, not
// too long to read.
std::string quoted(std::string_view text);

// Throws std::invalid_argument naming the field, what it held and what is accepted.
[[noreturn]] void badField(std::string_view what, const std::string& field,
                           std::string_view accepted);

// A tag letter(s) and a number within limits: "R045", "I60", "D10", "S4821"; `width` digits
// exactly, or any number without a leading zero when it is 0.
int taggedNumber(CodeFields& fields, std::string_view tag, std::size_t width, int least, int most,
                 std::string_view what, std::string_view accepted);

// Whole degrees 001 to 360 after `tag`.
int degreesField(CodeFields& fields, std::string_view tag, std::string_view what);

CourseSense senseField(CodeFields& fields);
StationKind stationField(CodeFields& fields);  // VOR (with DME) or NDB

// Unsigned digits with no sign or leading zero, or exactly `width` of them; none if not so.
std::optional<int> codeNumber(std::string_view digits, std::size_t width);

// "045": whole degrees as the codes and clearances write them.
std::string degrees3(int degrees);

}  // namespace norvane::grading
