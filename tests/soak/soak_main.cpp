// A long headless flight of random commands (recording, views, marks, saves and loads among
// them), checking that the flight's memory comes back and the process does not grow.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "programs/main_loop.h"
#include "recording/file_formats.h"
#include "recording/flight_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace {

using norvane::test_support::HeadlessRun;

long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Commands with the weights a restless pilot would give them; waits in between.
std::vector<std::uint8_t> randomScript(std::mt19937& random, std::size_t items) {
  static const std::string commands = "88886666444422225+-<>,.NAOTRRVVEMSLKJYC0 ";
  std::uniform_int_distribution<std::size_t> pick(0, commands.size() - 1);
  std::uniform_int_distribution<int> waitPasses(0, 300);
  std::uniform_int_distribution<int> markKey(norvane::kFirstMarkKey, norvane::kLastMarkKey);
  std::vector<std::uint8_t> script;
  for (std::size_t i = 0; i < items; ++i) {
    const auto command = static_cast<std::uint8_t>(commands[pick(random)]);
    script.push_back(command);
    if (command == 'M' || random() % 8 == 0) {
      script.push_back(norvane::script_item::kExtended);
      script.push_back(static_cast<std::uint8_t>(markKey(random)));
    }
    if (command == 'V') script.insert(script.end(), {'F', 'P', 'x', 'P', 'F'});
    const int wait = waitPasses(random);
    script.insert(script.end(), {norvane::script_item::kWait, static_cast<std::uint8_t>(wait >> 8),
                                 static_cast<std::uint8_t>(wait & 0xFF)});
  }
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 10000000;
  const norvane::test_support::CurrentTempFolder folder("soak");

  std::mt19937 random(1993);
  norvane::Settings settings;
  settings.limitMs = 1000000000000;
  settings.heapBytes = 1 << 20;  // small enough that recordings also run out of memory
  HeadlessRun h(norvane::Adapter::Vga, norvane::demoEdition(), settings);
  const std::int64_t heapAtStart = h.machine.heap().totalFree();
  long baseline = 0;
  long peak = 0;
  long pass = 0;
  norvane::startFlight(h.run);
  while (pass < passes) {
    // A fresh stretch of script whenever the last one has been flown.
    h.script(randomScript(random, 2000));
    h.run.state.script.scriptExhausted = false;
    while (!h.run.state.script.scriptExhausted && pass < passes) {
      norvane::runPass(h.run);
      h.run.machine.endPass();
      h.run.state.switches.quitRequested = false;
      ++pass;
      if (pass % 1000000 == 0) {
        const long now = residentKilobytes();
        if (baseline == 0) baseline = now;
        peak = std::max(peak, now);
        std::printf("%ld passes, %ld kB resident, %lld bytes of the heap in use\n", pass, now,
                    static_cast<long long>(heapAtStart - h.machine.heap().totalFree()));
      }
    }
  }
  norvane::eraseFlight(h.run);
  const bool heapBack = h.machine.heap().totalFree() == heapAtStart;
  // The recorder may hold a whole heap's worth of samples at the first reading; after that,
  // growth means something is kept that should not be.
  const bool steady = baseline == 0 || peak - baseline <= 4096;
  std::printf("heap returned: %s; resident growth after the first million passes: %ld kB\n",
              heapBack ? "yes" : "NO", peak - baseline);
  return heapBack && steady ? 0 : 1;
}
