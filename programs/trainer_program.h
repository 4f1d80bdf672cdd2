// The program run of nrvtrain: its command line, the machine of the settings, the trainer, and
// the closing text.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "programs/command_line.h"
#include "training/trainer_session.h"

namespace norvane {

// How nrvtrain's arguments are written, and their lines in --help: one text for the terminal and
// the page.
inline constexpr std::string_view kTrainerArguments =
    "[EXERCISE] [--standard faa|easa] [--book FILE]";
inline constexpr std::string_view kTrainerOptions =
    "  --standard faa|easa  grade by the FAA instrument rating ACS "
    "(the default) or the EASA instrument rating skill test\n"
    "  --book FILE          follow the course in FILE, in the book's format, in place of "
    "the one the trainer carries\n";

struct TrainerArguments {
  std::optional<grading::Exercise> exercise;
  grading::Standard standard = grading::Standard::Faa;
  std::optional<std::filesystem::path> bookFile;  // none: the book the trainer ships
};

struct ParsedTrainerArguments {
  std::optional<TrainerArguments> arguments;
  std::string error;  // one line: what was wrong and what is accepted
};

// An optional exercise code, --standard faa|easa (or --standard=...) and --book FILE, in any
// order.
ParsedTrainerArguments parseTrainerArguments(std::span<const std::string_view> arguments);

// Runs the trainer on `run` and gives its exit code; an unsupported adapter is refused as the
// editions refuse it.
int runTrainerProgram(Run& run, const training::SessionOptions& options);

// The whole process: --help and --version, the arguments, settings, machine, trainer. Gives the
// process exit code.
int runTrainerMain(const CommandLine& commandLine, const BackendMaker& makeWindow);

}  // namespace norvane
