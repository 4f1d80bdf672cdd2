// Any bytes as the machine settings: each line NAME=VALUE one variable of the environment. The
// settings either read or are refused with a message of one printable line; nothing else.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> environment;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) environment[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  try {
    parseSettings([&](const char* name) -> const char* {
      const auto found = environment.find(name);
      return found == environment.end() ? nullptr : found->second.c_str();
    });
  } catch (const SettingsError& error) {
    // One line, with nothing in it a terminal would take for a command.
    const std::string message = error.what();
    if (message.empty()) std::abort();
    for (const char c : message)
      if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') std::abort();
  }
  return 0;
}
