// A program run under strace, to see which files its system calls reach and to make one chosen
// call fail as a failing disk would (strace's fault injection).
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace norvane::test_support {

// Whether strace is installed and may trace here (a container can forbid ptrace), fault
// injection included.
inline bool straceWorks() {
  return std::system(
             "strace -f -o /dev/null -e trace=fsync -e inject=fsync:error=EIO true "
             ">/dev/null 2>&1") == 0;
}

// The calls of a trace written with -y (file descriptors shown with their paths), one a line.
class Trace {
 public:
  explicit Trace(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines_.push_back(line);
  }

  // Which call of `call` (counted from 1, among the calls of that name only) is the first, from
  // the `from`th, whose line holds `part`; 0 when none.
  int occurrence(const std::string& call, const std::string& part, int from = 1) const {
    int count = 0;
    for (const std::string& line : lines_) {
      if (!isCall(line, call)) continue;
      ++count;
      if (count >= from && line.find(part) != std::string::npos) return count;
    }
    return 0;
  }

  // As occurrence, among the calls after the first `afterCall` whose line holds `afterPart`.
  int occurrenceAfter(const std::string& call, const std::string& part,
                      const std::string& afterCall, const std::string& afterPart) const {
    int count = 0;
    bool after = false;
    for (const std::string& line : lines_) {
      if (!after && isCall(line, afterCall) && line.find(afterPart) != std::string::npos)
        after = true;
      if (!isCall(line, call)) continue;
      ++count;
      if (after && line.find(part) != std::string::npos) return count;
    }
    return 0;
  }

  // The line of the `n`th call of `call`; empty when there is none.
  std::string call(const std::string& name, int n) const {
    int count = 0;
    for (const std::string& line : lines_)
      if (isCall(line, name) && ++count == n) return line;
    return {};
  }

  // The calls strace made fail.
  std::vector<std::string> injected() const {
    std::vector<std::string> found;
    for (const std::string& line : lines_)
      if (line.find("(INJECTED)") != std::string::npos) found.push_back(line);
    return found;
  }

 private:
  // "12345 fsync(3</data/norvane>) = 0": the call's name follows the process id, which strace
  // pads to five places ("123   fsync(...").
  static bool isCall(const std::string& line, const std::string& call) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    const std::size_t name = line.find_first_not_of(' ', space);
    return name != std::string::npos && line.compare(name, call.size() + 1, call + "(") == 0;
  }

  std::vector<std::string> lines_;
};

// The start of a command that runs a program under strace, writing the trace of `calls` (strace's
// -e trace= list) to `traceFile`, with `inject` (strace's -e inject= argument) when not empty.
inline std::string underStrace(const std::string& traceFile, const std::string& calls,
                               const std::string& inject = "") {
  // LeakSanitizer cannot work under ptrace: a sanitizer build leaves leaks to its other tests.
  std::string command =
      "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -y -o '" +
      traceFile + "' -e trace=" + calls;
  if (!inject.empty()) command += " -e inject=" + inject;
  return command + " ";
}

}  // namespace norvane::test_support
