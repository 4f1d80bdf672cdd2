/*
 * Splits an exercise code at its dashes and reads the pieces front to back. CodeFields keeps the
 * position, and the field readers each take one piece from it; a piece that does not fit ends the
 * reading with std::invalid_argument, mostly through badField, so callers must read the fields in
 * the order they are written.
 */
#include "grading/code_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace norvane::grading {

CodeFields::CodeFields(std::string_view text) {
  // Upper case throughout, so "vor-r045" reads like "VOR-R045" and the readers compare with
  // capitals alone.
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::size_t begin = 0;
  while (true) {
    const std::size_t dash = upper.find('-', begin);
    // Two dashes in a row give an empty field, and an empty text gives one empty field; neither is
    // skipped.
    fields_.push_back(upper.substr(begin, dash - begin));
    if (dash == std::string::npos) break;
    begin = dash + 1;
  }
}

const std::string& CodeFields::peek() const {
  // Static, so that the reference returned at the end of the code stays valid.
  static const std::string kNone;
  return atEnd() ? kNone : fields_[next_];
}

std::string CodeFields::take(std::string_view what) {
  if (atEnd()) throw std::invalid_argument("the code ends before its " + std::string(what));
  return fields_[next_++];
}

std::string quoted(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (const char c : text.substr(0, kLongest))
    shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > kLongest) shown += "...";
  return "\"" + shown + "\"";
}

void badField(std::string_view what, const std::string& field, std::string_view accepted) {
  throw std::invalid_argument(std::string(what) + " " + quoted(field) + ": accepted " +
                              std::string(accepted));
}

std::optional<int> codeNumber(std::string_view digits, std::size_t width) {
  // Six digits reach 999999 at most, which fits an int, so the conversion below cannot overflow.
  constexpr std::size_t kMostDigits = 6;
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  if (width != 0 && digits.size() != width) return std::nullopt;
  // "0" alone is accepted, "07" is not. With a width of 3, "045" gives 45 and "45" is refused.
  if (width == 0 && digits.size() > 1 && digits.front() == '0') return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

int taggedNumber(CodeFields& fields, std::string_view tag, std::size_t width, int least, int most,
                 std::string_view what, std::string_view accepted) {
  const std::string field = fields.take(what);
  // With tag "I", width 2 and limits 30 to 90, "I60" gives 60, while "I95" and "J60" both fall
  // through to badField.
  if (field.rfind(tag, 0) == 0) {
    const std::optional<int> value = codeNumber(std::string_view(field).substr(tag.size()), width);
    if (value && *value >= least && *value <= most) return *value;
  }
  badField(what, field, accepted);
}

int degreesField(CodeFields& fields, std::string_view tag, std::string_view what) {
  return taggedNumber(fields, tag, 3, 1, 360, what,
                      std::string(tag) + "001 to " + std::string(tag) + "360 (north is 360)");
}

CourseSense senseField(CodeFields& fields) {
  const std::string field = fields.take("TO or FROM");
  if (field == "TO") return CourseSense::To;
  if (field == "FROM") return CourseSense::From;
  badField("direction", field, "TO or FROM");
}

StationKind stationField(CodeFields& fields) {
  const std::string field = fields.take("station (VOR or NDB)");
  if (field == "VOR") return StationKind::VorDme;
  if (field == "NDB") return StationKind::Ndb;
  badField("station", field, "VOR or NDB");
}

std::string degrees3(int degrees) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", degrees);
  return text;
}

}  // namespace norvane::grading
