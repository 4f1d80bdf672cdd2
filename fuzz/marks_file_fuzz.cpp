// Any bytes as NRV17.MRK, loaded by L and flown from each of its marks.
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_flight.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  fuzzing::enterScratchFolder();
  {
    std::ofstream marks("NRV17.MRK", std::ios::binary | std::ios::trunc);
    marks.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Load, then recall every mark and fly a while from it, with every display switched on.
  std::vector<std::uint8_t> script{'L', 'O', 'T', 'R', '8', '6'};
  for (std::uint8_t k = 59; k <= 66; ++k) {
    script.insert(script.end(), {0, k, 1, 0, 100, 'N', 'A', 'A', 1, 0, 100});
  }
  script.insert(script.end(), {'V', 'S', 'L'});
  test_support::HeadlessRun h(Adapter::Ega, demoEdition(), fuzzing::boundedSettings());
  h.script(script);
  fuzzing::flyBounded(h);
  return 0;
}
