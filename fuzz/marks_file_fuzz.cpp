// Any bytes as NRV17.MRK, loaded by L and flown from each of its marks.
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_flight.h"
#include "recording/file_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  fuzzing::enterScratchFolder();
  {
    std::ofstream marks(kMarksFileName, std::ios::binary | std::ios::trunc);
    marks.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Load, then recall every mark and fly a while from it, with every display switched on.
  std::vector<std::uint8_t> script{'L', 'O', 'T', 'R', '8', '6'};
  for (std::uint8_t k = kFirstMarkKey; k <= kLastMarkKey; ++k) {
    script.insert(script.end(), {script_item::kExtended, k, script_item::kWait, 0, 100, 'N', 'A',
                                 'A', script_item::kWait, 0, 100});
  }
  script.insert(script.end(), {'V', 'S', 'L'});
  test_support::HeadlessRun h(Adapter::Ega, demoEdition(), fuzzing::boundedSettings());
  h.script(script);
  fuzzing::flyBounded(h);
  return 0;
}
