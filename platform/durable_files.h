// Files that survive a power cut: a file replaced whole is the complete old one or the complete
// new one afterwards, and a log that grows by lines loses at most the line being written, which
// the reader then skips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// Replaces `path` with `bytes`: writes `path` + ".new", syncs it, renames it over `path` and
// syncs the folder. On failure `error` says why, the old file is kept and the new one removed.
bool replaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error);

// Appends `line` and a newline in one write and syncs the file, creating it when needed. The
// line must not hold a newline of its own.
bool appendLineDurably(const std::filesystem::path& path, std::string_view line,
                       std::string& error);

struct WholeLines {
  bool opened = false;             // false when the file does not exist or cannot be read
  std::vector<std::string> lines;  // without their newlines
  bool tornLastLine = false;       // the file ended inside a line, which is left out
};

// The complete lines of a log written by appendLineDurably.
WholeLines readWholeLines(const std::filesystem::path& path);

// Asks the disk to keep the folder that holds `path` as it is now, so that a file created,
// renamed or removed there stays so after a power cut.
bool syncFolderOf(const std::filesystem::path& path);

// Creates `folder` and its parents when missing; false with `error` when that fails.
bool makeFolders(const std::filesystem::path& folder, std::string& error);

// Where the user's own files of Norvane live: $XDG_DATA_HOME/norvane, or
// $HOME/.local/share/norvane; empty when neither variable gives an absolute folder.
std::filesystem::path userDataFolder(const std::function<const char*(const char*)>& getenv);

}  // namespace norvane
