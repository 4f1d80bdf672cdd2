/*
 * Writes files so that they outlast a power cut, and reads back logs that grow by lines. A whole
 * replacement goes to a temporary file beside the target, is synced, then renamed over it; an
 * appended line is written under a lock and cut off again when it fails. In both, the folder is
 * synced after a new name appears in it, since a synced file is of no use if its name is lost.
 * GrowingFileReader remembers which file it read and how far, so it can pass over a torn last line
 * until its newline arrives. Errors are worded from errno, so they are built before any other
 * system call can change it.
 */
#include "durable_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace norvane {

namespace {

constexpr std::string_view kTemporaryMark = ".new";
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;

std::string reason() {
  return std::strerror(errno);
}

std::string describe(const std::filesystem::path& path, std::string_view what) {
  return path.string() + ": " + std::string(what) + ": " + reason();
}

// Writes all of `bytes` to `fd`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
  // A write may take just part of the bytes; what it took is dropped from the front and the rest
  // tried again.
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

std::filesystem::path folderOf(const std::filesystem::path& path) {
  // A bare file name has no parent path, and its folder is then the current one.
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool makeFolderOf(const std::filesystem::path& path, std::string& error) {
  return !path.has_parent_path() || makeFolders(path.parent_path(), error);
}

// "NAME.new-PID-N": a name no other process makes, since it holds this process's id.
std::string temporaryName(const std::string& name) {
  // The counter is atomic and shared by the whole process, so two threads replacing the same file
  // get different names, such as "log.new-812-0" and "log.new-812-1".
  static std::atomic<unsigned> made{0};
  return name + std::string(kTemporaryMark) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(made++);
}

// The temporary file `entry` of the file `name` (of any file when `name` is empty) that no
// running process is writing: one of the fixed ".new" name, or "NAME.new-PID-N" whose PID is
// gone.
bool abandonedTemporary(std::string_view entry, std::string_view name) {
  // The last mark is the one that counts, since the file's own name may contain ".new" as well.
  // For "a.new.new-812-3" the name is "a.new" and the numbers are "812-3".
  const std::size_t mark = entry.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  if (!name.empty() && entry.substr(0, mark) != name) return false;
  const std::string_view rest = entry.substr(mark + kTemporaryMark.size());
  if (rest.empty()) return true;
  if (rest.front() != '-') return false;
  const std::string_view numbers = rest.substr(1);
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || dash + 1 == numbers.size()) return false;
  pid_t pid = 0;
  const auto [end, fault] = std::from_chars(numbers.data(), numbers.data() + dash, pid);
  // The digits must run right up to the dash and give a positive number: kill takes 0 and negative
  // values as process groups, not as one process.
  if (fault != std::errc() || end != numbers.data() + dash || pid <= 0) return false;
  for (const char c : numbers.substr(dash + 1))
    if (c < '0' || c > '9') return false;
  // Signal 0 sends nothing and just asks whether the process exists. ESRCH alone means it is gone;
  // a refusal for lack of permission means it is running, and its file is left alone.
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool isFolder(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool syncFolderOf(const std::filesystem::path& path) {
  // A folder can be opened for reading only, and that is enough for fsync to work on it.
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void removeAbandonedTemporaries(const std::filesystem::path& folder, std::string_view of) {
  std::error_code error;
  // A folder that cannot be listed sets the error and the loop does not start, so cleaning up
  // fails quietly and does not stop the write that asked for it.
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (abandonedTemporary(name, of)) ::unlink(entries->path().c_str());
  }
}

Kept replaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error) {
  if (!makeFolderOf(path, error)) return Kept::No;
  removeAbandonedTemporaries(folderOf(path), path.filename().string());
  std::filesystem::path fresh;
  int fd = -1;
  do {
    // The temporary file must be in the same folder as the target, because rename cannot move a
    // file between file systems. O_EXCL refuses a name already in use, and the next turn of the
    // loop tries the next number.
    fresh = folderOf(path) / temporaryName(path.filename().string());
    fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) {
    error = describe(path, "cannot create a file beside it");
    return Kept::No;
  }
  const bool written = writeAll(fd, bytes);
  if (!written) error = describe(path, "cannot write");
  // Syncing before the rename matters: otherwise a cut could leave the new name on the disk with
  // its contents missing. Each later step sets an error only when the earlier ones succeeded, so
  // the first failure is the one reported.
  const bool synced = written && ::fsync(fd) == 0;
  if (written && !synced) error = describe(path, "cannot sync");
  const bool closed = ::close(fd) == 0;
  if (synced && !closed) error = describe(path, "cannot close");
  if (!closed || !synced) {
    ::unlink(fresh.c_str());
    return Kept::No;
  }
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    error = describe(path, "cannot replace");
    ::unlink(fresh.c_str());
    return Kept::No;
  }
  // The new file is in place, but not known to be kept until its folder is on the disk.
  if (!syncFolderOf(path)) {
    error = describe(folderOf(path), "cannot sync the folder");
    return Kept::NotKnownSafe;
  }
  return Kept::Yes;
}

bool createExclusively(const std::filesystem::path& path, std::string& error) {
  if (!makeFolderOf(path, error)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd < 0) {
    // A name already taken returns false with the error untouched, so a caller that wants to tell
    // the two cases apart has to pass in an empty string.
    if (errno != EEXIST) error = describe(path, "cannot create");
    return false;
  }
  const bool closed = ::close(fd) == 0;
  if (!closed || !syncFolderOf(path)) {
    error = describe(folderOf(path), "cannot sync the folder");
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

Kept appendLineDurably(const std::filesystem::path& path, std::string_view line,
                       std::string& error) {
  if (!makeFolderOf(path, error)) return Kept::No;
  bool created = false;
  // The first open does not create, so that success with O_EXCL below proves this call made the
  // file and must sync its folder. If another process creates it in between, the last open simply
  // joins in.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) {
    error = describe(path, "cannot open");
    return Kept::No;
  }
  // Another trainer appending meanwhile would be cut off with a failed line of ours.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // The size is taken under the lock, so it is a true point to cut back to. Closing the descriptor
  // releases the lock.
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    error = describe(path, "cannot open");
    ::close(fd);
    return Kept::No;
  }
  std::string whole;
  // Starting from a newline means an empty or unreadable file gets no extra one. If the file ends
  // in "ab" and the line is "cd", the bytes written are a newline, "cd" and a newline.
  char last = '\n';
  // Ending a torn line first keeps the new record out of it: the reader skips the torn one.
  if (before.st_size > 0) {
    // The main descriptor is open for writing only, so the last byte is read through a second one.
    const int readFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (readFd >= 0) {
      if (::pread(readFd, &last, 1, before.st_size - 1) != 1) last = '\n';
      ::close(readFd);
    }
  }
  if (last != '\n') whole += '\n';
  whole += line;
  whole += '\n';
  Kept kept = Kept::Yes;
  if (!writeAll(fd, whole)) {
    error = describe(path, "cannot write");
    kept = ::ftruncate(fd, before.st_size) == 0 ? Kept::No : Kept::NotKnownSafe;
  } else if (::fdatasync(fd) != 0) {
    error = describe(path, "cannot sync");
    // Cut back, the line is not in the file, as "not kept" says.
    kept = ::ftruncate(fd, before.st_size) == 0 ? Kept::No : Kept::NotKnownSafe;
    // The cut itself is synced too, so that the line does not come back after a power cut.
    if (kept == Kept::No) ::fdatasync(fd);
  } else if (created && !syncFolderOf(path)) {
    error = describe(folderOf(path), "cannot sync the folder");
    kept = Kept::NotKnownSafe;
  }
  if (::close(fd) != 0 && kept == Kept::Yes) {
    error = describe(path, "cannot close");
    kept = Kept::NotKnownSafe;
  }
  return kept;
}

GrowingFileReader::Status GrowingFileReader::readNew(
    const std::function<void(std::string_view)>& eachLine, const std::function<void()>& restart) {
  Status status;
  struct stat now {};
  // Zero for both device and inode marks that no file has been read yet, and in that case restart
  // is not called.
  const bool readBefore = device_ != 0 || inode_ != 0;
  if (::stat(path_.c_str(), &now) != 0) {
    if (errno != ENOENT) {
      status.error = reason();
      return status;
    }
    // A file that has gone missing makes the caller drop its lines, and the state goes back to the
    // beginning so that a new file is read from its first byte.
    if (readBefore) restart();
    device_ = 0;
    inode_ = 0;
    end_ = 0;
    tornBytes_ = 0;
    return status;
  }
  if (S_ISDIR(now.st_mode)) {
    status.error = std::strerror(EISDIR);
    return status;
  }
  const auto size = static_cast<std::uint64_t>(now.st_size);
  const bool sameFile = now.st_dev == device_ && now.st_ino == inode_;
  // With 100 bytes of whole lines and 20 torn ones, a size of 120 means nothing was added. Any
  // other size leads to a read from byte 100.
  if (sameFile && size == end_ + tornBytes_) return status;  // nothing new: nothing read
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    status.error = reason();
    return status;
  }
  struct stat opened {};
  // The path may have been given to another file since stat, so the opened file is the one
  // compared and remembered.
  if (::fstat(fd, &opened) != 0) {
    status.error = reason();
    ::close(fd);
    return status;
  }
  if (opened.st_dev != device_ || opened.st_ino != inode_ ||
      static_cast<std::uint64_t>(opened.st_size) < end_) {
    if (readBefore) restart();
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
    end_ = 0;
  }
  // The torn bytes lie after end_, so they are read again together with whatever now completes
  // them.
  tornBytes_ = 0;
  std::string pending;
  std::string chunk(kReadChunk, '\0');
  std::uint64_t at = end_;
  for (;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      status.error = reason();
      break;
    }
    if (got == 0) break;
    at += static_cast<std::uint64_t>(got);
    std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
      // The end moves past whole lines only. If "ab" is pending and the chunk is "cd", a newline
      // and "ef", it moves by 2 + 2 + 1 = 5, the line is "abcd" and "ef" becomes pending.
      end_ += pending.size() + newline + 1;
      if (pending.empty()) {
        // The line is a view into the chunk, or into the pending text below, and both are reused,
        // so eachLine must copy what it wants to keep.
        eachLine(bytes.substr(0, newline));
      } else {
        pending.append(bytes.substr(0, newline));
        eachLine(pending);
        pending.clear();
      }
      bytes.remove_prefix(newline + 1);
    }
    pending.append(bytes);
  }
  ::close(fd);
  tornBytes_ = pending.size();
  return status;
}

bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  // Old contents are dropped even if the open fails, and a read that fails midway leaves the part
  // read so far.
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = reason();
    return false;
  }
  struct stat status {};
  // Opening a folder for reading succeeds, so it has to be turned away here.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = std::strerror(EISDIR);
    return false;
  }
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = reason();
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool makeFolders(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    // The path is built up part by part: "a/b" makes "a" first, then "a/b". Folders that were
    // already there are not synced.
    made /= part;
    if (::mkdir(made.c_str(), kFolderMode) == 0) {
      // The new folder's name is in its parent: kept only once the parent is on the disk.
      if (!syncFolderOf(made)) {
        error = describe(folderOf(made), "cannot sync the folder");
        return false;
      }
    } else if (errno != EEXIST && !isFolder(made)) {
      // Some file systems answer for a folder that is there with another error than EEXIST
      // (node's for "/"), so what is there decides.
      error = describe(made, "cannot create the folder");
      return false;
    }
  }
  struct stat status {};
  // EEXIST in the loop is also the answer for a plain file of that name, so the finished path is
  // checked once more. An empty path skips the loop and fails here.
  if (::stat(folder.c_str(), &status) != 0) {
    error = describe(folder, "cannot create the folder");
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    error = folder.string() + ": cannot create the folder: " + std::strerror(ENOTDIR);
    return false;
  }
  return true;
}

std::filesystem::path userDataFolder(const std::function<const char*(const char*)>& getenv) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  // A relative value is passed over as if unset, so the place does not depend on the current
  // folder. With HOME at "/home/u" and no XDG_DATA_HOME, the result is
  // "/home/u/.local/share/norvane".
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
