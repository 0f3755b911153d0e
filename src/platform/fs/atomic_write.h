#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

struct AtomicWriteOptions {
  // The mode of the written file (private files pass 0600). When absent, a replaced file keeps
  // its mode and a new file gets 0666 minus the umask.
  std::optional<mode_t> mode;
  // A file the written one must never be more widely readable or writable than (a document, for
  // the files kept beside it): the mode is narrowed to that file's permission bits, or to 0600
  // when they cannot be read.
  std::optional<std::string> modeNoBroaderThan;

  bool operator==(const AtomicWriteOptions&) const = default;
};

// Replaces the file at `path` with `bytes` so that a reader, or a crash, sees either the old
// contents or the new ones, never a mix: a temporary file in the same folder is created with the
// target's final mode, written, synced and renamed over the target, then the folder is synced.
// Temporaries an interrupted write of the same target left behind are removed first (see
// temporary_files.h). A directory at `path` is refused. On failure the old file is untouched,
// no temporary file is left, and a platform::Error (ErrorDomain::posix, errno as code) is thrown.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         const AtomicWriteOptions& options = {});

// Takes the bytes of a file being written, a piece at a time.
using BytePieceSink = std::function<void(std::string_view piece)>;
// Makes a file's bytes, handing them to the sink in order.
using BytePieceWriter = std::function<void(const BytePieceSink& write)>;

// writeFileAtomically() with bytes that `produce` makes while they are written, so a long file is
// never whole in memory. When `produce` throws, the old file is untouched, no temporary file is
// left and the exception goes on to the caller.
void writeFileAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                                 const AtomicWriteOptions& options = {});

}  // namespace wrenloft::platform
