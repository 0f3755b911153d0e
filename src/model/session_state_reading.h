#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/session_state_files.h"
#include "platform/fs/file_system.h"

// Reading a window session's recovery files. A manuscript's text makes up nearly all of such a
// file, so the document's body is decoded straight from the file's bytes to UTF-16 and only the
// rest of the record goes through the general JSON reader; the result, and the error for a file
// that cannot be read, are the general reader's own.
namespace wrenloft {

// The record held by `bytes`, as decodeWrenloftJSON<Record> reads it (same value, same errors).
template <typename Record>
Record decodeSessionStateFile(std::string_view bytes);

extern template WrenloftLocalStateFile decodeSessionStateFile<WrenloftLocalStateFile>(std::string_view);
extern template WrenloftDraftStateFile decodeSessionStateFile<WrenloftDraftStateFile>(std::string_view);

// What a restore logs when a session's state file cannot be read, one name per file.
inline constexpr std::string_view kLocalStateRestoreFailedLogPrefix = "Wrenloft local autosave restore failed: ";
inline constexpr std::string_view kDraftStateRestoreFailedLogPrefix = "Wrenloft draft autosave restore failed: ";
// Where such a file's bytes are kept: its name with this after it.
inline constexpr std::string_view kDamagedStateFileSuffix = ".damaged";

// The session state file at `path` for a restore. One that cannot be read or decoded is logged
// under its own name, and its bytes are renamed to "<name>.damaged" (replacing an older one),
// so that the next autosave, which writes a new file there, never buries what it still holds;
// then none. A failed rename is logged too, and the file stays.
template <typename Record>
std::optional<Record> readSessionStateFileForRestore(platform::FileSystem& fileSystem, const std::string& path);

extern template std::optional<WrenloftLocalStateFile> readSessionStateFileForRestore<WrenloftLocalStateFile>(
    platform::FileSystem&, const std::string&);
extern template std::optional<WrenloftDraftStateFile> readSessionStateFileForRestore<WrenloftDraftStateFile>(
    platform::FileSystem&, const std::string&);

}  // namespace wrenloft
