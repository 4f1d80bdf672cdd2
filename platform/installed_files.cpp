/*
 * Finds the files installed with the program. The program's own folder heads the list of folders,
 * which is then searched in order, so an earlier folder wins over a later one. A failed file
 * system query does not throw; it ends in an empty path or a skipped folder.
 */
#include "installed_files.h"

#include <string>
#include <system_error>

namespace norvane {

namespace {

constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

}  // namespace

std::filesystem::path runningProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> installedDataFolders(
    const std::filesystem::path& programFolder,
    const std::function<const char*(const char*)>& getenv) {
  std::vector<std::filesystem::path> folders;
  if (!programFolder.empty()) {
    folders.push_back((programFolder / ".." / "share" / "norvane").lexically_normal());
  }
  const char* dataDirs = getenv("XDG_DATA_DIRS");
  const std::string list = dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : kDefaultDataDirs;
  std::size_t start = 0;
  // For "/a:/b" (size 5) the entries start at 0 and 3, then `start` becomes 6 and the loop ends.
  // Empty entries are not absolute, so they drop out.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Relative entries are ignored, as the base directory rules ask: they would depend on
    // the folder the program happens to start in.
    const std::filesystem::path folder(list.substr(start, end - start));
    if (folder.is_absolute()) folders.push_back((folder / "norvane").lexically_normal());
    start = end + 1;
  }
  return folders;
}

std::filesystem::path findInstalledFile(std::string_view name,
                                        const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    const std::filesystem::path candidate = folder / name;
    // The overload taking `error` returns false for a missing or unreadable folder, so the search
    // goes on.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

}  // namespace norvane
