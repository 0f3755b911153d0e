#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/handoff_sidecar.h"
#include "model/project_file.h"
#include "platform/fs/file_system.h"

// Reading the files another machine writes beside a document: project files and draft-syncing
// sidecars. They are outside input, so their size is capped before anything is read and a
// record is accepted only when it is the record the format describes (hashes of 64 lower-case
// hexadecimal digits, a plain file name as the source document, well-formed feedback entries).
namespace wrenloft {

// These files are read on the main thread at every check, so the cap is what keeps a large
// foreign file from freezing the window: about five times the text of the longest books (a few
// megabytes), and a file beyond it is never read into memory.
inline constexpr std::uint64_t kSyncFileReadLimit = 16ull * 1024 * 1024;
// A record holds a few dozen values and eight per feedback entry; a file of many more tiny
// values would cost seconds to parse, so it counts as too large, like a file past the cap.
inline constexpr std::size_t kSyncFileValueLimit = 200'000;

enum class SyncFileStatus {
  absent,       // nothing at the path
  decoded,      // a valid record
  undecodable,  // read, but not the record (damaged, foreign or malformed)
  tooLarge,     // larger than kSyncFileReadLimit, or more values than kSyncFileValueLimit; not read
  unreadable,   // something is there but it could not be read (a folder, no permission…)
};

template <typename Record>
struct SyncFileRead {
  SyncFileStatus status = SyncFileStatus::absent;
  std::optional<Record> record;
  // The bytes as read (present for `decoded` and `undecodable`).
  std::optional<std::string> bytes;
  // Why the file was not decoded, for the log.
  std::string failure;

  bool decoded() const { return status == SyncFileStatus::decoded; }
};

SyncFileRead<FernwickProjectFile> readProjectFileForSync(const platform::FileSystem& fileSystem,
                                                          const std::string& path);
SyncFileRead<WrenloftHandoffSidecarFile> readSidecarForSync(const platform::FileSystem& fileSystem,
                                                            const std::string& path);

// 64 lower-case hexadecimal digits.
bool isContentHash(std::string_view text);

// A name that can only mean a file in the sidecar's own folder: not empty, not "." or "..", no
// "/" and no NUL.
bool isPlainFileName(std::u16string_view name);

}  // namespace wrenloft
