/*
 * Keeps the program's files in a folder on the disk, as files of fixed-size records. DiskFiles
 * turns a name into a place under its folder and opens it, and the DiskRecordFile it hands out
 * owns the open stream until it is closed or destroyed. Positions are counted in records, not
 * bytes. Replacing a file whole and syncing a folder are passed on to the durable file functions.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "durable_files.h"
#include "files.h"

namespace norvane {

namespace {

class DiskRecordFile final : public RecordFile {
 public:
  // Takes over the stream and closes it at the end. The record size must not be 0, because
  // position() divides by it; DiskFiles::open sees to that.
  DiskRecordFile(std::FILE* file, std::size_t recordSize) : file_(file), recordSize_(recordSize) {}
  ~DiskRecordFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  DiskRecordFile(const DiskRecordFile&) = delete;
  DiskRecordFile& operator=(const DiskRecordFile&) = delete;

  bool read(std::span<std::uint8_t> record) override {
    if (file_ == nullptr || record.size() != recordSize_) return false;
    // A partial record at the end of the file counts as a failed read, though its bytes have
    // already been put in the buffer.
    return std::fread(record.data(), 1, record.size(), file_) == record.size();
  }

  bool write(std::span<const std::uint8_t> record) override {
    if (file_ == nullptr || record.size() != recordSize_) return false;
    return std::fwrite(record.data(), 1, record.size(), file_) == record.size();
  }

  std::int64_t position() override {
    if (file_ == nullptr) return 0;
    const long at = std::ftell(file_);
    // The division drops a partial record: with records of 32 bytes, byte 100 is position 3.
    return at < 0 ? 0 : static_cast<std::int64_t>(at) / static_cast<std::int64_t>(recordSize_);
  }

  bool seek(std::int64_t record) override {
    if (file_ == nullptr || record < 0) return false;
    return std::fseek(file_, static_cast<long>(record * static_cast<std::int64_t>(recordSize_)),
                      SEEK_SET) == 0;
  }

  bool sync() override {
    if (file_ == nullptr) return false;
    // The stream's own buffer has to reach the system first, since fsync knows nothing of bytes
    // still held in it.
    return std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  }

  bool close() override {
    if (file_ == nullptr) return false;
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // fclose gives up the stream even when it fails, so the pointer is cleared in either case: the
    // destructor does not close it again, and later calls return false.
    file_ = nullptr;
    return flushed && closed;
  }

 private:
  std::FILE* file_;
  std::size_t recordSize_;
};

class DiskFiles final : public FileService {
 public:
  explicit DiskFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::unique_ptr<RecordFile> openRead(const std::string& name, std::size_t recordSize) override {
    return open(placeOf(name), recordSize, "rb");
  }

  std::unique_ptr<RecordFile> create(const std::string& name, std::size_t recordSize) override {
    // A folder that cannot be made shows as the file failing to open.
    std::string ignored;
    if (!folder_.empty()) makeFolders(folder_, ignored);
    return open(placeOf(name), recordSize, "wb");
  }

  bool replace(const std::string& from, const std::string& to) override {
    return std::rename(placeOf(from).c_str(), placeOf(to).c_str()) == 0;
  }

  bool remove(const std::string& name) override { return std::remove(placeOf(name).c_str()) == 0; }

  bool syncFolderOf(const std::string& name) override {
    return norvane::syncFolderOf(placeOf(name));
  }

  bool replaceWhole(const std::string& name, std::span<const std::uint8_t> bytes,
                    std::size_t) override {
    std::string ignored;
    // NotKnownSafe also gives false here, so after a false the new contents may already be in
    // place.
    return replaceFileDurably(
               placeOf(name),
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               ignored) == Kept::Yes;
  }

  std::string currentFolder() override {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
  }

 private:
  // Where the file `name` is: a name with a folder of its own stays as it is.
  std::string placeOf(const std::string& name) const {
    // Joining an absolute name to the folder gives the absolute name alone, while a relative one
    // such as "a/b" still lands under the folder.
    return folder_.empty() ? name : (folder_ / name).string();
  }

  static std::unique_ptr<RecordFile> open(const std::string& name, std::size_t recordSize,
                                          const char* mode) {
    if (recordSize == 0) return nullptr;
    // A folder opens as a file on some systems; it is never a record file.
    std::error_code error;
    // When the test itself fails, as for a missing file, it answers false and fopen decides.
    if (std::filesystem::is_directory(name, error)) return nullptr;
    std::FILE* file = std::fopen(name.c_str(), mode);
    if (file == nullptr) return nullptr;
    return std::make_unique<DiskRecordFile>(file, recordSize);
  }

  std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<FileService> makeDiskFiles(std::filesystem::path folder) {
  return std::make_unique<DiskFiles>(std::move(folder));
}

}  // namespace norvane
