// Where the demonstration finds DEMO.NRV and keeps its marks. A folder holding DEMO.NRV keeps
// both there; otherwise the installed DEMO.NRV plays and the marks live in the user's data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace norvane {

struct DemoFiles {
  std::string script = "DEMO.NRV";    // in the current folder unless an installed one plays
  std::filesystem::path marksFolder;  // empty: the current folder
};

// The places for a demonstration started in the current folder, with the installed files
// searched from `programFolder` (see installed_files.h). With no DEMO.NRV anywhere, both stay in
// the current folder, whose missing script the demonstration then reports.
DemoFiles findDemoFiles(const std::filesystem::path& programFolder,
                        const std::function<const char*(const char*)>& getenv);

// The line that tells the user which DEMO.NRV and which marks folder are in use; empty when
// both are the current folder's.
std::string describeDemoFiles(const DemoFiles& files);

}  // namespace norvane
