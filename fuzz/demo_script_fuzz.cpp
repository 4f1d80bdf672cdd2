// Any bytes as DEMO.NRV, through the command step and the main loop.
#include <cstdint>
#include <vector>

#include "fuzz_flight.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  fuzzing::enterScratchFolder();
  test_support::HeadlessRun h(Adapter::Vga, demoEdition(), fuzzing::boundedSettings());
  h.script(std::vector<std::uint8_t>(data, data + size));
  fuzzing::flyBounded(h);
  return 0;
}
