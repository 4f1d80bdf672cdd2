// Demonstration scripts: a readable text form of DEMO.NRV, the stream of items the demo player
// feeds to the program, and the way back from the bytes to the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::script {

// A length byte counts at most this much caption text.
inline constexpr std::size_t kMaxCaptionBytes = 255;
// The caption strip shows this many characters; longer captions assemble with a warning.
inline constexpr std::size_t kCaptionStripWidth = 78;
inline constexpr std::uint32_t kMaxWaitPasses = 65535;
inline constexpr std::uint32_t kMaxRepeat = 65535;
// Main-loop passes a second at the default speed, for waits written in seconds.
inline constexpr std::uint32_t kPassesPerSecond = 100;
// A turn builds up to its rate in tenths of a degree a pass; 3 is the lesson's usual 0.3.
inline constexpr std::uint64_t kDefaultTurnRate = 3;
inline constexpr std::uint64_t kMaxTurnRate = 100;
// No demo comes near this; the cap keeps a runaway repeat from eating all memory.
inline constexpr std::size_t kMaxDemoBytes = std::size_t{16} << 20;

struct Assembly {
  // Empty whenever there are errors, so a broken script never becomes half a demo.
  std::vector<std::uint8_t> bytes;
  // Each "file:line: message".
  std::vector<std::string> errors;
  // Each "file:line: warning: message"; the bytes are still good.
  std::vector<std::string> warnings;

  bool ok() const { return errors.empty(); }
};

// Assembles a whole script; fileName only labels the messages.
Assembly assemble(std::string_view text, std::string_view fileName);

// What a demo holds, for the line `build` ends with.
struct Summary {
  std::size_t bytes = 0;
  std::uint64_t passes = 0;  // the flight it plays, one item a pass and the waits
  std::size_t captions = 0;
  std::size_t longestCaption = 0;
};
Summary summarize(std::span<const std::uint8_t> bytes);
// "4321 bytes, 4 min 31.25 s of flight at 100 passes a second, 62 captions, the longest 78
// characters".
std::string summaryLine(const Summary& summary);

// True when the bytes read as a text file of lines: a script, most likely, not a demo.
bool looksLikeScriptText(std::span<const std::uint8_t> bytes);

// The script of any byte string, cut-short tails included; assembling it gives the same bytes.
std::string disassemble(std::span<const std::uint8_t> bytes);

}  // namespace norvane::script
