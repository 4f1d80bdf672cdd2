#include "script_player.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "display/message_line.h"
#include "platform/palette.h"
#include "recording/file_formats.h"

namespace norvane {

namespace {

constexpr std::uint8_t kNothing = 255;  // matches no command, like the code after a caption

// The script's next byte, or nothing when it has none; the first failure ends the script for
// good, so a missing or short file simply stops giving commands.
std::optional<std::uint8_t> nextByte(Run& run) {
  ScriptState& script = run.state.script;
  if (script.scriptExhausted) return std::nullopt;
  std::array<std::uint8_t, 1> byte{};
  if (run.demoScript == nullptr || !run.demoScript->read(byte)) {
    script.scriptExhausted = true;
    if (run.demoScript == nullptr) reportMissingScript(run);
    return std::nullopt;
  }
  return byte[0];
}

void showCaption(Run& run, std::string_view text) {
  run.g.setColor(kYellow);
  writeInBox(run, {1, run.display.captionTop(), run.g.getMaxX() - 1, run.display.captionBottom()},
             text);
}

// Only ESC on the real keyboard counts; any other key is read and ignored.
void pollKeyboard(Run& run) {
  if (run.machine.keyPressed() && run.machine.readKey() == key::kEsc) {
    run.state.switches.quitRequested = true;
  }
}

}  // namespace

void reportMissingScript(Run& run) {
  run.state.script.caption = "NO DEMO.NRV - ESC-quit";
  showCaption(run, run.state.script.caption);
  // An installed script is named by its path; the current folder's by the folder.
  const bool inCurrentFolder = !std::filesystem::path(run.demoScriptName).has_parent_path();
  std::cerr << "norvane: cannot read "
            << (inCurrentFolder ? "DEMO.NRV in " + run.machine.files().currentFolder()
                                : run.demoScriptName)
            << "; the demonstration has no script (ESC quits)\n";
}

bool pollScript(Run& run) {
  ScriptState& script = run.state.script;
  bool due = false;
  if (script.scriptWait != 0) {
    --script.scriptWait;
  } else if (const auto b = nextByte(run)) {
    if (*b == script_item::kWait) {
      const auto high = nextByte(run);
      const auto low = high ? nextByte(run) : std::nullopt;
      if (low) script.scriptWait = static_cast<std::uint16_t>(*high * 256 + *low);
    } else {
      // Step back so that readCommand reads the same byte.
      due = run.demoScript->seek(run.demoScript->position() - 1);
      if (!due) script.scriptExhausted = true;
    }
  }
  pollKeyboard(run);
  return due;
}

void readCommand(Run& run) {
  ScriptState& script = run.state.script;
  const auto b = nextByte(run);
  if (!b) {
    script.commandCode = kNothing;
    return;
  }
  if (*b != script_item::kCaption) {
    script.commandCode = *b;
    return;
  }
  script.commandCode = kNothing;
  std::string text;
  if (const auto length = nextByte(run)) {
    for (int i = 0; i < *length; ++i) {
      const auto c = nextByte(run);
      if (!c) break;
      text.push_back(static_cast<char>(*c));
    }
  }
  showCaption(run, text);
  script.caption = std::move(text);
}

bool scriptExhausted(const Run& run) {
  return run.state.script.scriptExhausted;
}

}  // namespace norvane
