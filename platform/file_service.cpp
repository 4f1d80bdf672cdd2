#include "files.h"

namespace norvane {

bool FileService::replaceWhole(const std::string& name, std::span<const std::uint8_t> bytes,
                               std::size_t recordSize) {
  const std::string fresh = name + ".new";
  std::unique_ptr<RecordFile> file = create(fresh, recordSize);
  if (file == nullptr) return false;
  bool written = recordSize > 0 && bytes.size() % recordSize == 0;
  for (std::size_t at = 0; written && at < bytes.size(); at += recordSize)
    written = file->write(bytes.subspan(at, recordSize));
  written = written && file->sync();
  written = file->close() && written;
  file.reset();
  if (!written || !replace(fresh, name)) {
    remove(fresh);
    return false;
  }
  // The new file is in place, but only safe once the folder's new entry is on the disk too.
  return syncFolderOf(name);
}

}  // namespace norvane
