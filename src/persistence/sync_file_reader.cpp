/*
 * Turns a file written by another machine into a status, a record and a failure text, reporting
 * file and decoding errors in the result instead of throwing them. One template serves both record
 * types: it checks what is at the path, reads up to the size cap, decodes up to the value cap and
 * then runs the caller's validation. The two public readers supply the record type, its name for
 * messages and the rules a decoded record must also meet.
 */
#include "persistence/sync_file_reader.h"

#include <cerrno>
#include <exception>

#include "platform/core/error.h"
#include "platform/format/json_error.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

// Why a foreign record was refused, for the log: the file and the field, never the field's value
// (a damaged or hostile file may hold anyone's words there).
std::string decodeFailure(const std::string& path, std::string_view record, const std::exception& error) {
  const std::string file = "“" + platform::lastPathComponent(path) + "” is not a valid " + std::string(record);
  // An error of another type has no field path to report, so its own text is left out of the
  // message.
  const auto* decode = dynamic_cast<const platform::JsonDecodeError*>(&error);
  if (decode == nullptr) return file + ".";
  // A reason about the text as a whole names a byte offset or a depth, never the text.
  if (decode->path().empty()) return file + ": " + decode->reason();
  return file + ": its field “" + decode->path() + "” does not hold what the format allows.";
}

// `validate` returns an empty string to accept a record, or the text that becomes `failure`.
template <typename Record, typename Validate>
SyncFileRead<Record> readSyncFile(const platform::FileSystem& fileSystem, const std::string& path,
                                  std::string_view recordName, Validate validate) {
  SyncFileRead<Record> result;
  platform::FileKind kind;
  try {
    kind = fileSystem.resolvedKind(path);
    // Both kinds must be none for the file to count as absent. A dangling link resolves to none
    // but is itself something, so it goes on to the check below and ends as unreadable.
    if (kind == platform::FileKind::none && fileSystem.kind(path) == platform::FileKind::none) return result;
  } catch (const std::exception& error) {
    result.status = SyncFileStatus::unreadable;
    result.failure = error.what();
    return result;
  }
  // A folder, a dangling link or a pipe is not a file we read: a pipe would block the reader.
  if (kind != platform::FileKind::regular) {
    result.status = SyncFileStatus::unreadable;
    result.failure = "“" + platform::lastPathComponent(path) + "” is not a regular file.";
    return result;
  }
  try {
    result.bytes = fileSystem.read(path, kSyncFileReadLimit);
  } catch (const platform::Error& error) {
    // EFBIG is how a file beyond the read limit shows itself; other errors mean the file could not
    // be read. `bytes` stays empty in both cases.
    result.status = error.domain() == platform::ErrorDomain::posix && error.code() == EFBIG
                        ? SyncFileStatus::tooLarge
                        : SyncFileStatus::unreadable;
    result.failure = error.description();
    return result;
  } catch (const std::exception& error) {
    result.status = SyncFileStatus::unreadable;
    result.failure = error.what();
    return result;
  }
  try {
    Record record = decodeWrenloftJSON<Record>(*result.bytes, {.maxValues = kSyncFileValueLimit});
    // A refused record is not stored, but its bytes stay in the result, as they do when decoding
    // fails.
    if (std::string problem = validate(record); !problem.empty()) {
      result.status = SyncFileStatus::undecodable;
      result.failure = problem;
      return result;
    }
    result.record = std::move(record);
    result.status = SyncFileStatus::decoded;
  } catch (const platform::JsonTooLargeError& error) {
    result.status = SyncFileStatus::tooLarge;
    result.failure = error.description();
    // The bytes were read by now; they are dropped because a tooLarge result carries none.
    result.bytes.reset();
  } catch (const std::exception& error) {
    result.status = SyncFileStatus::undecodable;
    result.failure = decodeFailure(path, recordName, error);
  }
  return result;
}

}  // namespace

// Upper-case digits are refused because HandoffMemory compares hashes as plain strings, where "AB"
// and "ab" would count as different drafts.
bool isContentHash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// For example, "draft.md" and ".draft" pass while "../draft.md" fails on its slash. A NUL is
// refused because it would end the name early wherever it is used as a C string.
bool isPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find(u'/') == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

SyncFileRead<FernwickProjectFile> readProjectFileForSync(const platform::FileSystem& fileSystem,
                                                          const std::string& path) {
  return readSyncFile<FernwickProjectFile>(fileSystem, path, "project file", [](const FernwickProjectFile& file) -> std::string {
    // The sync block is optional: a project file without one is accepted, and one with it needs
    // both hashes well formed.
    if (file.sync && (!isContentHash(file.sync->bodyHash) || !isContentHash(file.sync->notesHash))) {
      return "The project's sync hashes are not SHA-256 hex digests.";
    }
    return {};
  });
}

SyncFileRead<WrenloftHandoffSidecarFile> readSidecarForSync(const platform::FileSystem& fileSystem,
                                                            const std::string& path) {
  return readSyncFile<WrenloftHandoffSidecarFile>(
      fileSystem, path, "draft-syncing sidecar", [](const WrenloftHandoffSidecarFile& file) -> std::string {
        if (!isContentHash(file.bodyHash) || !isContentHash(file.notesHash)) {
          return "The sidecar's hashes are not SHA-256 hex digests.";
        }
        if (!isPlainFileName(file.sourceDocumentFilename)) return "The sidecar names no document file.";
        return {};
      });
}

}  // namespace wrenloft
