// A fuzz target as an ordinary program: every file named, and every file in every folder named,
// goes through the target once. A folder that does not exist yet holds no inputs (the findings
// folder of a target appears with its first finding). A fault aborts, as under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct Input {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

Input readInput(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {path.string(), std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {})};
}

}  // namespace

int main(int argc, char** argv) {
  // Read everything first: a target may change the current folder.
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_regular_file(path)) {
      inputs.push_back(readInput(path));
    } else if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files)
        inputs.push_back(readInput(file));
    } else {
      std::printf("%s: no such file or folder, nothing replayed from it\n", argv[i]);
    }
  }
  for (const Input& input : inputs) {
    std::printf("%s (%zu bytes)\n", input.name.c_str(), input.bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(input.bytes.data(), input.bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
