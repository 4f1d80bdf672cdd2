// The menu's choices a student keeps from one start of the trainer to the next: the heading
// readout. They are kept in "choices.txt" in the user's data folder, one "name value" a line;
// a missing, damaged or unknown line leaves that choice at its default.
#pragma once

#include <filesystem>
#include <string>

#include "platform/durable_files.h"

namespace norvane::training {

struct RememberedChoices {
  bool headingReadout = false;
  bool operator==(const RememberedChoices&) const = default;
};

// "choices.txt" in `dataFolder`.
std::filesystem::path choicesFilePath(const std::filesystem::path& dataFolder);

// The choices kept in `dataFolder`; the defaults when there are none or no folder.
RememberedChoices rememberedChoices(const std::filesystem::path& dataFolder);

// Keeps `choices` in `dataFolder`, replacing the file whole; `error` says why when not kept.
Kept rememberChoices(const std::filesystem::path& dataFolder, const RememberedChoices& choices,
                     std::string& error);

}  // namespace norvane::training
