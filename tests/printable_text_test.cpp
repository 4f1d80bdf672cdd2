#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace norvane {
namespace {

TEST(PrintableText, ControlsAndBytesOutsideUtf8AreEscapedAndALongValueIsCut) {
  const struct {
    std::string text;
    std::size_t most;
    std::string shown;
  } cases[] = {
      {"plain text", 60, "plain text"},
      {"090\u00B0 caf\u00E9", 60, "090\u00B0 caf\u00E9"},  // UTF-8 stays as it is
      {"\x1B[2J\x07\x7F", 60, "\\x1B[2J\\x07\\x7F"},       // the terminal's commands
      {"\xC2\x9B"
       "31m",
       60, "\\xC2\\x9B31m"},             // a C1 control in UTF-8
      {"\xC3(\xFF", 60, "\\xC3(\\xFF"},  // not UTF-8
      {"a\\b", 60, "a\\\\b"},            // a backslash stays readable
      {"abcdef", 3, "abc..."},
      {"\u00E9\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9..."},  // counted in characters
  };
  for (const auto& c : cases)
    EXPECT_EQ(printable(c.text, c.most), c.shown) << c.text;
  EXPECT_EQ(printable(std::string(50'000'000, 'k')).size(), kMostQuotedCharacters + 3);
}

}  // namespace
}  // namespace norvane
