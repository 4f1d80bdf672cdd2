// Any bytes as a DEMO.NRV that `nrvscript show` writes out as a script: the summary, the test
// for script text and the script itself, which assembles back to exactly those bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/nrvscript/script_language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane::script;
  const std::span<const std::uint8_t> bytes(data, size);
  const Summary summary = summarize(bytes);
  if (summary.bytes != size) std::abort();
  summaryLine(summary);
  looksLikeScriptText(bytes);
  const Assembly again = assemble(disassemble(bytes), "shown.nrs");
  if (!again.ok() ||
      !std::equal(again.bytes.begin(), again.bytes.end(), bytes.begin(), bytes.end()))
    std::abort();
  return 0;
}
