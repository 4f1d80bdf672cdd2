// Where the files a program was installed with are: beside the program in ../share/norvane, so
// that an unpacked or moved package works as well as an installed one, then in the system's
// data folders.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace norvane {

// The folder of the running program; empty when the system does not tell.
std::filesystem::path runningProgramFolder();

// The folders that may hold installed files, in the order they are searched:
// `programFolder`/../share/norvane (left out when `programFolder` is empty), then norvane/ in
// each absolute folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share when it is unset or empty).
std::vector<std::filesystem::path> installedDataFolders(
    const std::filesystem::path& programFolder,
    const std::function<const char*(const char*)>& getenv);

// The first regular file called `name` in `folders`; empty when none holds one.
std::filesystem::path findInstalledFile(std::string_view name,
                                        const std::vector<std::filesystem::path>& folders);

}  // namespace norvane
