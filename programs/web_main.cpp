// The browser page's one module, holding every program: the page names the one to run as the
// first argument.
#include <emscripten.h>

#include <iostream>
#include <string>

#include "platform/keys.h"
#include "platform/web/web_backend.h"
#include "programs/program_table.h"

// The programs for the start page's menu: one a line, the name, a tab and the title.
extern "C" EMSCRIPTEN_KEEPALIVE const char* norvane_program_list() {
  static const std::string list = [] {
    std::string lines;
    for (const norvane::ProgramEntry& entry : norvane::programTable()) {
      lines.append(entry.name).append("\t").append(entry.title).append("\n");
    }
    return lines;
  }();
  return list.c_str();
}

// Every program's keys for the on-screen pad and the start page: one a line, the program, the
// screen, the key's name, its codes (separated by commas) and what it does, between tabs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* norvane_program_keys() {
  static const std::string list = [] {
    std::string lines;
    for (const norvane::ProgramEntry& entry : norvane::programTable()) {
      for (const norvane::PadScreen& screen : entry.screens) {
        for (const norvane::PadKey& key : screen.keys) {
          std::string codes;
          for (const std::uint8_t code :
               norvane::keyCodesByName(key.name).value_or(norvane::KeyCodes{}))
            codes.append(codes.empty() ? "" : ",").append(std::to_string(code));
          lines.append(entry.name).append("\t").append(screen.name).append("\t");
          lines.append(key.name).append("\t").append(codes).append("\t");
          lines.append(key.does).append("\n");
        }
      }
    }
    return lines;
  }();
  return list.c_str();
}

int main(int argc, char** argv) {
  const norvane::ProgramEntry* program = argc > 1 ? norvane::findProgram(argv[1]) : nullptr;
  if (program == nullptr) {
    std::cerr << "norvane: no program named \"" << (argc > 1 ? argv[1] : "") << "\"; choose one of";
    for (const norvane::ProgramEntry& entry : norvane::programTable())
      std::cerr << ' ' << entry.name;
    std::cerr << "\n";
    return norvane::endInPage(2);
  }
  return norvane::endInPage(program->run(argc - 1, argv + 1, norvane::makeWebBackend));
}
