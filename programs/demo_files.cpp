/*
 * Chooses between a script in the current folder and an installed one, and words the notice about
 * that choice.
 */
#include "demo_files.h"

#include <system_error>

#include "platform/durable_files.h"
#include "platform/installed_files.h"

namespace norvane {

DemoFiles findDemoFiles(const std::filesystem::path& programFolder,
                        const std::function<const char*(const char*)>& getenv) {
  DemoFiles files;
  std::error_code error;
  // The error_code form reports failure without throwing; a path that cannot be examined counts as
  // having no script.
  if (std::filesystem::exists(files.script, error)) return files;
  const std::filesystem::path installed =
      findInstalledFile(files.script, installedDataFolders(programFolder, getenv));
  if (installed.empty()) return files;
  files.script = installed.string();
  files.marksFolder = userDataFolder(getenv);
  return files;
}

std::string describeDemoFiles(const DemoFiles& files) {
  // A default DemoFiles supplies the comparison, so the notice is empty when both fields still
  // have their starting values.
  if (files.marksFolder.empty() && files.script == DemoFiles{}.script) return {};
  const std::string marksFolder =
      files.marksFolder.empty() ? std::string("the current folder") : files.marksFolder.string();
  return "norvane: playing " + files.script + "; the marks are kept in " + marksFolder;
}

}  // namespace norvane
