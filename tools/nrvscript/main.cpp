// nrvscript: builds DEMO.NRV from a readable script, and shows any DEMO.NRV as a script.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/durable_files.h"
#include "sim/version.h"
#include "tools/nrvscript/script_language.h"

namespace {

// Work that fails returns 1: an unreadable file, a script with errors, a failed write. A wrong
// command line returns 2, so a caller can tell the two apart.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: nrvscript build SCRIPT -o DEMO.NRV   assemble a script\n"
    "       nrvscript show DEMO.NRV             print a demo as a script\n"
    "       nrvscript --help                    this text and the language\n"
    "       nrvscript --version                 the version\n";

// The raw text starts with a line break right after its opening parenthesis, which leaves a blank
// line between kUsage and this text when --help prints both.
constexpr std::string_view kLanguage = R"(
A script has one item a line. '#' starts a comment (outside quoted text); blank lines are
fine. Words are case-insensitive; a single character is always that exact key.

  8  N  +  <  p  ...  one printable character: that key code (case matters; # and " are
                      written as byte 35 and byte 34)
  ESC  SPACE          keys 27 and 32
  F1 .. F12           function key: 0 and its scan code (F1..F8 recall marks 1..8)
  mark F3             M and the function key it stores into, F1..F8: bytes 77 0 61
  turn left 45        the keys and the wait that turn exactly 45 degrees: 4 pressed RATE
  turn right 180 at 1 times (each adds a tenth of a degree a pass), a wait, then 5; RATE in
                      tenths of a degree a pass, 3 unless given; a turn that is no whole
                      number of passes at that rate is an error
  fly 2.5             the next item comes 2.5 seconds of flight later (250 passes at 100 a
                      second): wait 249
  wait 300            wait count 300 (0..65535), high byte first; the player holds back
                      commands for count+1 passes, the reading pass included
  wait 2.5s           the same count in seconds at 100 passes a second (250); a fraction
                      finer than 0.01s is an error, never rounded
  say "Turn left"     caption, up to 255 characters of code page 437: printable ASCII,
                      any other code page 437 character in UTF-8 (say "HDG 270°"), and
                      the escapes \" \\ and \xHH; over 78 characters warns (strip width)
  ext 71              0 and any scan code
  byte 114 0x72 ...   bytes exactly as given, for anything else and for cut-short tails
  ITEM x20            any item 20 times over (1..65535)

Numbers are decimal or 0x hexadecimal. 'show' prints every byte string so that 'build'
gives the same bytes back.
)";

// Returns the exit code so that a caller can report and leave in one statement. It writes to
// stderr, which keeps stdout for results.
int usageError(std::string_view problem) {
  std::cerr << "nrvscript: " << problem << "\n" << kUsage;
  return kExitUsage;
}

// An empty file gives an empty string; nullopt means that opening or reading failed. Binary mode
// keeps bytes such as 13 10 unchanged on platforms that translate text files.
std::optional<std::string> readFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string content;
  char buffer[65536];
  std::size_t got = 0;
  // fread returns 0 at the end of the file and on an error alike, so ferror has to tell them
  // apart, and it must be asked before fclose ends the stream.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    content.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return content;
}

// Replaces the output whole, so that neither a failed write nor a power cut leaves a torn demo.
// Only a file is replaced: a device or a folder given as the output is refused.
bool writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  // The error_code overload reports through the type instead of throwing. A path that does not
  // exist yet is fine, while a type that cannot be determined is refused along with devices and
  // folders.
  std::error_code status;
  const auto type = std::filesystem::status(name, status).type();
  if (type != std::filesystem::file_type::not_found &&
      type != std::filesystem::file_type::regular) {
    error = name + ": not a regular file";
    return false;
  }
  // Any answer but Kept::Yes counts as a failure, and build then prints the text in error.
  return norvane::replaceFileDurably(
             name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
             error) == norvane::Kept::Yes;
}

int build(const std::vector<std::string>& args) {
  std::optional<std::string> input;
  std::optional<std::string> output;
  // args[0] is the word build itself, so the operands start at 1. Script and -o may come in either
  // order.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // Tested before ++i steps onto the output name, so a trailing -o cannot read past the end of
      // args. The name after -o is taken as it stands, even with a leading dash.
      if (output || i + 1 >= args.size()) return usageError("build takes one -o DEMO.NRV");
      output = args[++i];
    } else if (args[i].starts_with("-") || input) {
      return usageError("unexpected '" + args[i] + "'");
    } else {
      input = args[i];
    }
  }
  if (!input || !output) return usageError("build needs a script and -o DEMO.NRV");

  const std::optional<std::string> text = readFile(*input);
  if (!text) {
    std::cerr << "nrvscript: cannot read " << *input << "\n";
    return kExitFailed;
  }
  const norvane::script::Assembly assembly = norvane::script::assemble(*text, *input);
  // Warnings are printed whether or not there are errors, and on their own they do not stop the
  // build.
  for (const std::string& warning : assembly.warnings)
    std::cerr << warning << "\n";
  for (const std::string& error : assembly.errors)
    std::cerr << error << "\n";
  if (!assembly.ok()) return kExitFailed;
  // Written only when the whole script is good, so a typo never replaces a working demo.
  std::string error;
  if (!writeFile(*output, assembly.bytes, error)) {
    std::cerr << "nrvscript: " << error << "\n";
    return kExitFailed;
  }
  std::cout << *output << ": "
            << norvane::script::summaryLine(norvane::script::summarize(assembly.bytes)) << "\n";
  return 0;
}

int show(const std::string& name) {
  const std::optional<std::string> content = readFile(name);
  if (!content) {
    std::cerr << "nrvscript: cannot read " << name << "\n";
    return kExitFailed;
  }
  // Converting char to uint8_t keeps the byte value: 0xE0 becomes 224 even where char is signed.
  const std::vector<std::uint8_t> bytes(content->begin(), content->end());
  // This is a warning and no refusal: the bytes are still shown. It goes to stderr so that
  // redirected output stays a script that build can read.
  if (norvane::script::looksLikeScriptText(bytes)) {
    std::cerr << "nrvscript: warning: " << name
              << " reads like a script text, not a DEMO.NRV; build it with nrvscript build " << name
              << " -o DEMO.NRV\n";
  }
  // The flush makes a full disk or a closed pipe show up now, while the exit code can still report
  // it. Without it the last bytes might be written after the result was chosen.
  std::cout << norvane::script::disassemble(bytes) << std::flush;
  return std::cout ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("nothing to do");
  if (args[0] == "--help" || args[0] == "-h") {
    if (args.size() != 1) return usageError("--help takes nothing more");
    std::cout << kUsage << kLanguage;
    return 0;
  }
  if (args[0] == "--version") {
    if (args.size() != 1) return usageError("--version takes nothing more");
    std::cout << norvane::versionText("nrvscript") << std::flush;
    return std::cout ? 0 : kExitFailed;
  }
  // build checks its own operands because they come in a free order; show has a single one,
  // checked here before the call.
  if (args[0] == "build") return build(args);
  if (args[0] == "show") {
    if (args.size() != 2) return usageError("show takes one DEMO.NRV");
    return show(args[1]);
  }
  return usageError("unknown command '" + args[0] + "'");
}
