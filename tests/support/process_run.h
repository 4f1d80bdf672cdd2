// Runs a program as a user would start it from a shell, in a folder of the test's choosing, and
// gives its exit code and everything it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace norvane::test_support {

struct ProcessResult {
  int exitCode;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `commandLine` through the shell in `folder`, with no standard input; its output and
// errors are caught in files there.
inline ProcessResult runInFolder(const std::filesystem::path& folder,
                                 const std::string& commandLine) {
  const std::string command =
      "cd '" + folder.string() + "' && " + commandLine + " >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(folder / "out.txt"),
          slurp(folder / "err.txt")};
}

}  // namespace norvane::test_support
