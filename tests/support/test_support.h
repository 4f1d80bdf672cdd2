// Runs on a headless machine for tests: a fresh run in one line, a script given as bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/graphics_setup.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "sim/edition.h"
#include "sim/run.h"

namespace norvane::test_support {

// A record file over bytes in memory.
class MemoryRecordFile final : public RecordFile {
 public:
  MemoryRecordFile(std::vector<std::uint8_t> bytes, std::size_t recordSize)
      : bytes_(std::move(bytes)), recordSize_(recordSize) {}

  bool read(std::span<std::uint8_t> record) override {
    if (record.size() != recordSize_ || at_ + record.size() > bytes_.size()) {
      at_ = bytes_.size();
      return false;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), record.size(), record.begin());
    at_ += record.size();
    return true;
  }
  bool write(std::span<const std::uint8_t> record) override {
    bytes_.insert(bytes_.end(), record.begin(), record.end());
    at_ = bytes_.size();
    return true;
  }
  std::int64_t position() override { return static_cast<std::int64_t>(at_ / recordSize_); }
  bool seek(std::int64_t record) override {
    if (record < 0 || static_cast<std::size_t>(record) * recordSize_ > bytes_.size()) {
      return false;
    }
    at_ = static_cast<std::size_t>(record) * recordSize_;
    return true;
  }
  bool sync() override { return true; }
  bool close() override { return true; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t recordSize_;
  std::size_t at_ = 0;
};

// Settings whose script presses each named key at its machine time in milliseconds.
inline Settings keysAt(const std::vector<std::pair<std::int64_t, const char*>>& keys) {
  Settings settings;
  for (const auto& [ms, name] : keys)
    settings.keys.push_back({ms, *keyCodesByName(name)});
  return settings;
}

// The panel: everything below the map.
inline std::vector<std::uint8_t> panelPixels(const Run& run) {
  const Framebuffer& frame = run.g.frame();
  const auto first = static_cast<std::size_t>(run.display.mapBottomY + 1) * frame.width;
  return {frame.pixels.begin() + static_cast<std::ptrdiff_t>(first), frame.pixels.end()};
}

// Opens the graphics and takes the aspect ratio and the degree tables, as the title screen does,
// without waiting for a key.
inline void openScreen(Run& run) {
  initGraphics(run);
  int xAspect = 0;
  int yAspect = 0;
  run.g.getAspectRatio(xAspect, yAspect);
  run.display.aspectRatio = static_cast<double>(xAspect) / yAspect;
  run.tables.fill(run.display.aspectRatio);
}

// A run with graphics open and the degree tables filled, as the title screen leaves them.
struct HeadlessRun {
  explicit HeadlessRun(Adapter adapter = Adapter::Vga, const Edition& edition = demoEdition(),
                       Settings settings = {})
      : machine(withAdapter(std::move(settings), adapter), makeHeadlessBackend(), makeDiskFiles(),
                text, false),
        run(machine, edition) {
    openScreen(run);
  }

  void script(std::vector<std::uint8_t> bytes) {
    run.demoScript = std::make_unique<MemoryRecordFile>(std::move(bytes), 1);
  }

  static Settings withAdapter(Settings settings, Adapter adapter) {
    settings.adapter = adapter;
    settings.video = Video::Headless;
    return settings;
  }

  std::ostringstream text;
  Machine machine;
  Run run;
};

}  // namespace norvane::test_support
