// The text screen: standard output.
#pragma once

#include <ostream>
#include <string_view>

namespace norvane {

class TextScreen {
 public:
  TextScreen(std::ostream& out, bool isTerminal) : out_(out), isTerminal_(isTerminal) {}

  // Clears a terminal; a file or pipe gets nothing.
  void clear();
  // Writes code-page-437 text; the small filled square 254 becomes U+25A0.
  void write(std::string_view text);
  void writeChar(char c);
  void endLine();

 private:
  std::ostream& out_;
  bool isTerminal_;
};

}  // namespace norvane
