#include "durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace norvane {

namespace {

std::string describe(const std::filesystem::path& path, std::string_view what) {
  return path.string() + ": " + std::string(what) + ": " + std::strerror(errno);
}

// Writes all of `bytes` to `fd`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool syncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

bool replaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error) {
  std::filesystem::path fresh = path;
  fresh += ".new";
  // A stale ".new" from an earlier cut is simply replaced: it is never read.
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe(fresh, "cannot create");
    return false;
  }
  const bool written = writeAll(fd, bytes);
  if (!written) error = describe(fresh, "cannot write");
  const bool synced = written && ::fsync(fd) == 0;
  if (written && !synced) error = describe(fresh, "cannot sync");
  const bool closed = ::close(fd) == 0;
  if (synced && !closed) error = describe(fresh, "cannot close");
  if (!closed || !synced) {
    ::unlink(fresh.c_str());
    return false;
  }
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    error = describe(path, "cannot replace");
    ::unlink(fresh.c_str());
    return false;
  }
  // The new file is in place, but not known to be kept until its folder is on the disk.
  if (!syncFolderOf(path)) {
    error = describe(path.parent_path(), "cannot sync the folder");
    return false;
  }
  return true;
}

bool appendLineDurably(const std::filesystem::path& path, std::string_view line,
                       std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe(path, "cannot open");
    return false;
  }
  std::string whole(line);
  whole += '\n';
  bool ok = writeAll(fd, whole);
  if (!ok) error = describe(path, "cannot write");
  if (ok && ::fsync(fd) != 0) {
    error = describe(path, "cannot sync");
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = describe(path, "cannot close");
    ok = false;
  }
  return ok;
}

WholeLines readWholeLines(const std::filesystem::path& path) {
  WholeLines result;
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return result;
  result.opened = true;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      result.tornLastLine = true;
      break;
    }
    result.lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return result;
}

bool makeFolders(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    error = folder.string() + ": cannot create the folder: " + code.message();
    return false;
  }
  return true;
}

std::filesystem::path userDataFolder(const std::function<const char*(const char*)>& getenv) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / "norvane";
  }
  const char* home = getenv("HOME");
  if (home != nullptr && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".local" / "share" / "norvane";
  }
  return {};
}

}  // namespace norvane
