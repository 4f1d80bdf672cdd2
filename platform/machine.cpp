/*
 * Plays the PC for the program on top of a backend, with the clock tying the parts together.
 * Delays and pass ends go through advanceTo, which enforces the run limit, and on to
 * applyEventsUpTo, which moves the backend's clock and applies scripted keys, joystick readings
 * and screenshots on the way. Scripted keys land in the same queue that is handed to the backend,
 * and readKey takes from its front. Screenshots need an open display, so they depend on initGraph
 * having succeeded.
 */
#include "machine.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <limits>

#include "platform/headless_backend.h"
#include "platform/png_writer.h"
#include "platform/virtual_clock.h"

namespace norvane {

namespace {

struct ModeGeometry {
  int width, height, xAspect, yAspect;
};

std::optional<ModeGeometry> geometryOf(GraphDriver driver) {
  switch (driver) {
    case GraphDriver::Vga:
      return ModeGeometry{640, 480, 10000, 10000};
    case GraphDriver::Ega:
      return ModeGeometry{640, 350, 7750, 10000};
    case GraphDriver::HercMono:
      return ModeGeometry{720, 348, 7500, 10000};
    default:
      return std::nullopt;
  }
}

Adapter adapterOf(GraphDriver driver) {
  switch (driver) {
    case GraphDriver::Vga:
      return Adapter::Vga;
    case GraphDriver::Ega:
      return Adapter::Ega;
    default:
      return Adapter::Hercules;
  }
}

constexpr std::int64_t kMicrosPerMs = 1000;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

}  // namespace

// The heap size and pass length are read from settings_, not from the moved-from parameter, which
// relies on settings_ being declared before those members. The speed is a divisor, so it must not
// be zero.
Machine::Machine(Settings settings, std::unique_ptr<Backend> backend,
                 std::unique_ptr<FileService> files, std::ostream& textOut, bool textIsTerminal)
    : settings_(std::move(settings)),
      backend_(std::move(backend)),
      files_(std::move(files)),
      text_(textOut, textIsTerminal),
      heap_(settings_.heapBytes),
      passMicros_(1000000 / settings_.speed) {}

Machine::~Machine() = default;

bool Machine::registerDriver(std::string_view) {
  return true;
}
bool Machine::registerFont(std::string_view) {
  return true;
}

// Reports more drivers than initGraph can open: only Vga, Ega and HercMono have a geometry, and
// for the others initGraph returns without opening a display.
void Machine::detectGraph(GraphDriver& driver, int& mode) const {
  // Each adapter reports its driver and its best mode, as the detection of a PC does.
  switch (settings_.adapter) {
    case Adapter::Vga:
      driver = GraphDriver::Vga, mode = 2;
      break;
    case Adapter::Ega:
      driver = GraphDriver::Ega, mode = 1;
      break;
    case Adapter::Hercules:
      driver = GraphDriver::HercMono, mode = 0;
      break;
    case Adapter::Cga:
      driver = GraphDriver::Cga, mode = 4;
      break;
    case Adapter::Mcga:
      driver = GraphDriver::Mcga, mode = 5;
      break;
    case Adapter::Ega64:
      driver = GraphDriver::Ega64, mode = 1;
      break;
    case Adapter::EgaMono:
      driver = GraphDriver::EgaMono, mode = 3;
      break;
    case Adapter::Ibm8514:
      driver = GraphDriver::Ibm8514, mode = 1;
      break;
    case Adapter::Att400:
      driver = GraphDriver::Att400, mode = 5;
      break;
    case Adapter::Pc3270:
      driver = GraphDriver::Pc3270, mode = 0;
      break;
    case Adapter::None:
      driver = GraphDriver::NotFound, mode = 0;
      break;
  }
}

void Machine::initGraph(GraphDriver driver, int /*mode*/) {
  const auto geometry = geometryOf(driver);
  if (!geometry) return;
  graphics_.open(geometry->width, geometry->height, geometry->xAspect, geometry->yAspect);
  backend_->openDisplay(graphics_.frame(), adapterOf(driver));
  displayOpen_ = true;
}

void Machine::closeGraph() {
  if (!displayOpen_) return;
  // Exit screenshots have to come before displayOpen_ is cleared, because takeScreenshot refuses
  // once the screen is closed.
  for (const ScriptedScreenshot& shot : settings_.screenshots) {
    if (shot.atExit) takeScreenshot(shot.file);
  }
  backend_->closeDisplay();
  displayOpen_ = false;
}

// Applies what is already due but does not move time on or check the run limit, so a loop on this
// alone would not make the headless clock progress.
bool Machine::keyPressed() {
  applyEventsUpTo(backend_->nowMicros());
  backend_->poll(keys_);
  return !keys_.empty();
}

std::uint8_t Machine::readKey() {
  // Each delay moves the clock, which lets a scripted key come due. Headless, with no key left in
  // the script, delay ends the loop by throwing MachineLimitReached.
  while (!keyPressed())
    delay(10);
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void Machine::delay(int ms) {
  advanceTo(backend_->nowMicros() + std::max(ms, 0) * kMicrosPerMs);
}

void Machine::endPass() {
  const std::int64_t now = backend_->nowMicros();
  // Say a pass is 50 ms, the last due time was 1000 ms, it is now 1300 ms and the backend allows
  // 100 ms of lateness: the new due time is max(1050, 1200) = 1200 ms. That has passed already, so
  // this pass ends without waiting.
  if (backend_->followsRealTime()) {
    // Keep a steady pace, but never rush to catch up after the program was held up.
    passDue_ = std::max(passDue_ + passMicros_, now - backend_->longestLateMicros());
  } else {
    passDue_ = now + passMicros_;
  }
  advanceTo(passDue_);
}

std::int64_t Machine::nowMicros() {
  return backend_->nowMicros();
}

JoystickReading Machine::readJoystick() {
  // Once a scripted reading has been applied, it stays in force until the next one and the real
  // stick is no longer asked.
  if (scriptedJoystick_) return *scriptedJoystick_;
  if (const auto real = backend_->joystick()) return *real;
  return JoystickReading{};
}

void Machine::reportStickCentres(std::uint16_t ax, std::uint16_t ay, std::uint16_t by) {
  if (!scriptedJoystick_) backend_->reportStickCentres(ax, ay, by);
}

void Machine::advanceTo(std::int64_t micros) {
  const bool limited = !backend_->followsRealTime();
  const std::int64_t limit = settings_.limitMs * kMicrosPerMs;
  // Events due exactly at the limit still take effect, and the clock is brought to the limit
  // before the throw. With a limit of 5000 ms, delay(10) at 4990 ms throws.
  if (limited && micros >= limit) {
    applyEventsUpTo(limit);
    throw MachineLimitReached{settings_.limitMs};
  }
  applyEventsUpTo(micros);
}

// Scripted keys, joystick readings and screenshots take effect when the clock reaches their
// time, in time order across all three.
void Machine::applyEventsUpTo(std::int64_t micros) {
  // Each turn applies the earliest pending event; on a tie the key goes first, then the joystick,
  // then the screenshot. Only the head of each list is examined, so each list must be in time
  // order: an earlier entry behind a later one would be applied late.
  for (;;) {
    const std::int64_t keyAt =
        nextKey_ < settings_.keys.size() ? settings_.keys[nextKey_].ms * kMicrosPerMs : kNever;
    const std::int64_t stickAt = nextJoystick_ < settings_.joystick.size()
                                     ? settings_.joystick[nextJoystick_].ms * kMicrosPerMs
                                     : kNever;
    std::int64_t shotAt = kNever;
    // closeGraph takes the exit screenshots; left at the head here, they would hold up the timed
    // ones behind them.
    while (nextScreenshot_ < settings_.screenshots.size() &&
           settings_.screenshots[nextScreenshot_].atExit) {
      ++nextScreenshot_;
    }
    if (nextScreenshot_ < settings_.screenshots.size()) {
      shotAt = settings_.screenshots[nextScreenshot_].ms * kMicrosPerMs;
    }
    const std::int64_t next = std::min({keyAt, stickAt, shotAt});
    if (next > micros) break;
    // An event whose time has already passed is applied at once, without a wait.
    if (next > backend_->nowMicros()) backend_->waitUntil(next, keys_);
    if (next == keyAt) {
      for (std::uint8_t code : settings_.keys[nextKey_].codes)
        keys_.push_back(code);
      ++nextKey_;
    } else if (next == stickAt) {
      const ScriptedJoystick& s = settings_.joystick[nextJoystick_++];
      scriptedJoystick_ = JoystickReading{s.ax, s.ay, s.bx, s.by, s.switches};
    } else {
      takeScreenshot(settings_.screenshots[nextScreenshot_++].file);
    }
  }
  if (micros > backend_->nowMicros()) backend_->waitUntil(micros, keys_);
}

std::optional<std::string> Machine::unreachedEvents() {
  if (backend_->followsRealTime()) return std::nullopt;
  std::string items;
  const auto add = [&](std::int64_t ms, const std::string& what) {
    items += (items.empty() ? "" : " ") + std::to_string(ms) + ":" + what;
  };
  for (std::size_t i = nextKey_; i < settings_.keys.size(); ++i) {
    add(settings_.keys[i].ms, keyNameOf(settings_.keys[i].codes));
  }
  for (std::size_t i = nextScreenshot_; i < settings_.screenshots.size(); ++i) {
    const ScriptedScreenshot& shot = settings_.screenshots[i];
    if (!shot.atExit) add(shot.ms, shot.file);
  }
  if (items.empty()) return std::nullopt;
  return "norvane: the run ended at " + std::to_string(backend_->nowMicros() / kMicrosPerMs) +
         " ms of machine time, before these scripted items: " + items;
}

void Machine::takeScreenshot(const std::string& file) {
  if (!displayOpen_) {
    std::cerr << "norvane: no screenshot " << file << ": the graphics screen is not open\n";
    return;
  }
  if (std::string whyNot; !writePalettePng(file, graphics_.frame(), whyNot)) {
    std::cerr << "norvane: cannot write the screenshot " << file << ": " << whyNot << "\n";
  }
}

std::unique_ptr<Machine> makeMachine(const Settings& settings, const BackendMaker& makeWindow,
                                     const std::filesystem::path& filesFolder) {
  std::unique_ptr<Backend> backend =
      settings.video == Video::Headless ? makeHeadlessBackend() : makeWindow(settings);
  if (settings.clock == Clock::Virtual && backend->followsRealTime()) {
    backend = withVirtualClock(std::move(backend));
  }
  // Done after any clock wrapping and before the backend is moved into the Machine, so the final
  // backend settles which file service is used.
  std::unique_ptr<FileService> files = backend->keptFiles(makeDiskFiles(filesFolder));
  return std::make_unique<Machine>(settings, std::move(backend), std::move(files), std::cout,
                                   isatty(STDOUT_FILENO) != 0);
}

}  // namespace norvane
