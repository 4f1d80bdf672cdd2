// Any text through the script assembler, and every script that assembles back through the
// disassembler to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/nrvscript/script_language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane::script;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Assembly assembly = assemble(text, "fuzz.nrs");
  if (!assembly.ok()) return 0;
  const Assembly again = assemble(disassemble(assembly.bytes), "again.nrs");
  if (!again.ok() || again.bytes != assembly.bytes) std::abort();
  return 0;
}
