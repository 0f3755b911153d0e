// Saving a project file: the store's command from top to bottom, then the pure pieces it is made
// of, which the project autosave shares.

#include "persistence/project_file_save.h"

#include <cerrno>
#include <climits>
#include <exception>

#include "persistence/content_hash.h"
#include "persistence/persistence_utilities.h"
#include "persistence/project_persistence.h"
#include "persistence/saved_copies.h"
#include "persistence/session_state_capture.h"
#include "persistence/sync_file_reader.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kSavedProjectStatus = u"Saved Wrenloft project.";

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::u16string_view kConflictStatusPrefix = u"Wrenloft project conflict from ";
constexpr std::u16string_view kTooLargeConflictStatus =
    u"Wrenloft project conflict: the project on disk is too large to check, so it was not replaced.";

// Removes the temporary file when it is still there; a failure changes nothing for the caller.
class TemporaryFileGuard {
 public:
  TemporaryFileGuard(platform::FileSystem& fileSystem, std::string path)
      : fileSystem_(fileSystem), path_(std::move(path)) {}
  ~TemporaryFileGuard() {
    try {
      if (fileSystem_.kind(path_) != platform::FileKind::none) fileSystem_.remove(path_);
    } catch (const std::exception&) {
    }
  }

 private:
  platform::FileSystem& fileSystem_;
  std::string path_;
};

constexpr std::u16string_view kUnrecordedWriterName = u"another program";

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The revision a project file without sync metadata stands for: named after its content, so
// that the same content is the same revision when it is seen or kept against.
FernwickProjectSyncMetadata unrecordedRevision(const FernwickProjectFile& file) {
  FernwickProjectSyncMetadata sync;
  sync.updatedAt = file.document.updatedAt;
  sync.deviceName = std::u16string(kUnrecordedWriterName);
  sync.bodyHash = sha256Hex(file.document.body.str());
  sync.notesHash = sha256Hex(file.document.notes);
  const std::string digest = platform::sha256Hex(std::string_view(sync.bodyHash + sync.notesHash));
  platform::Uuid::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(hexValue(digest[2 * i]) * 16 + hexValue(digest[2 * i + 1]));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);  // a name-based UUID
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  sync.revisionID = platform::Uuid(bytes);
  return sync;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string_view utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

// ---- The save ----

void ProjectPersistence::saveProject(WrenloftStore& store, const std::string& path) {
  const std::string target = projectFilePathForSave(path);

  // Another machine's revision this window has not dealt with is never overwritten unasked:
  // the writer gets the sync prompt, and the save is refused.
  const auto conflict =
      detectProjectFileConflict(store.fileSystem(), target, store.handoffDeviceID(), handoffMemory(store),
                                sha256Hex(store.currentEditorBody()), sha256Hex(store.document.peek().notes));
  if (conflict) {
    if (conflict->incoming) store.pendingHandoffPrompt.set(WrenloftHandoffPrompt{*conflict->incoming, target, true});
    store.statusMessage.set(projectConflictStatus(*conflict));
    throw projectSaveConflictError();
  }

  // The record: the text as the writer sees it, titled after the file, as a new revision of
  // this machine's.
  FernwickProjectFile file;
  file.schemaVersion = kCurrentSchemaVersion;
  file.document = store.documentWithLiveBody();
  file.document.title = projectTitle(target);
  file.document.updatedAt = store.now();
  file.editorState = currentProjectEditorState(store);
  file.sync = makeProjectSyncMetadata(file.document, syncDevice(store), platform::Uuid::random(), store.now());
  file.writingToolsFeedbackEntries = localWritingToolsFeedbackEntries(store);

  // A sharp shrink keeps the text on disk as a saved copy first; the file is replaced only with
  // verified bytes.
  writeSavedCopyIfNeeded(store.fileSystem(), store.now(), target, file.document,
                         savedCopiesDirectory(context_.supportDirectory, target));
  writeProjectFileAtomically(store.fileSystem(), encodeWrenloftJSON(file), target);

  // Only with the file written does the store take it on.
  recordDocumentViewState(store, target);
  store.replaceEditorDocument(file.document);
  store.documentURL.set(target);
  adoptWrittenRevision(store, file);
  store.statusMessage.set(std::u16string(kSavedProjectStatus));
  requestLocalAutosaveNow(store);
}

// ---- What the save and the project autosave share ----

FernwickProjectEditorState ProjectPersistence::currentProjectEditorState(const WrenloftStore& store) const {
  return projectEditorState(store.editorScrollFraction.peek(), store.editorSelection.peek(),
                            static_cast<std::int64_t>(store.currentEditorBody().size()));
}

void ProjectPersistence::adoptWrittenRevision(WrenloftStore& store, const FernwickProjectFile& written) {
  if (!written.sync) return;
  store.handoffLastSeenRevisionID.set(written.sync->revisionID);
  store.handoffLastSeenBodyHash.set(written.sync->bodyHash);
  store.handoffLastSeenNotesHash.set(written.sync->notesHash);
  store.lastWrittenHandoffSignature.set(handoffSignature(
      store, written.sync->bodyHash, written.sync->notesHash,
      feedbackEntriesSignature(written.writingToolsFeedbackEntries.value_or(
          std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{}))));
}

// ---- Pure pieces ----

platform::Error projectSaveConflictError() {
  return platform::Error(platform::ErrorDomain::projectSave, kProjectSaveConflictCode,
                         std::string(kProjectSaveConflictDescription));
}

bool isProjectSaveConflict(const platform::Error& error) {
  return error.domain() == platform::ErrorDomain::projectSave && error.code() == kProjectSaveConflictCode;
}

std::string projectFilePathForSave(std::string_view requestedPath) {
  if (platform::hasPathExtension(requestedPath, kProjectFileExtension) ||
      platform::hasPathExtension(requestedPath, kLegacyProjectFileExtension)) {
    return std::string(requestedPath);
  }
  return platform::appendingPathExtension(platform::deletingPathExtension(requestedPath), kProjectFileExtension);
}

void refuseFolderAtProjectPath(const platform::FileSystem& fileSystem, const std::string& path) {
  if (fileSystem.isDirectory(path)) {
    throw platform::Error(platform::ErrorDomain::projectSave, EISDIR,
                          "A folder named “" + platform::lastPathComponent(path) +
                              "” is already there. A Wrenloft project is saved as one file; choose another name.");
  }
}

std::u16string projectTitle(std::string_view projectPath) {
  return platform::utf8ToUtf16Lossy(platform::deletingPathExtension(platform::lastPathComponent(projectPath)));
}

std::string projectTemporaryFileName(std::string_view targetName, const platform::Uuid& id) {
  const std::string tail = "." + id.text() + std::string(kTemporarySuffix);
  // The leading dot and the tail must fit in one file name with the target's name.
  const std::size_t room = NAME_MAX - 1 - tail.size();
  return "." + std::string(utf8Prefix(targetName, room)) + tail;
}

void writeProjectFileAtomically(platform::FileSystem& fileSystem, std::string_view bytes, const std::string& target) {
  refuseFolderAtProjectPath(fileSystem, target);
  const std::string temporary = platform::appendingPathComponent(
      platform::deletingLastPathComponent(target),
      projectTemporaryFileName(platform::lastPathComponent(target), platform::Uuid::random()));
  TemporaryFileGuard guard(fileSystem, temporary);

  std::string written;
  try {
    fileSystem.writeAtomically(temporary, bytes, {.mode = 0600});
    written = fileSystem.read(temporary, bytes.size());
  } catch (const platform::Error& error) {
    // The writer knows the project, not the hidden file it is written through first.
    if (error.domain() != platform::ErrorDomain::posix) throw;
    throw platform::posixError(static_cast<int>(error.code()), "Could not write \u201C" + target + "\u201D");
  }
  // Decoding proves the file is a project a later open accepts; the byte comparison proves it is
  // the one that was meant.
  decodeWrenloftJSON<FernwickProjectFile>(written);
  if (written != bytes) {
    throw platform::Error(platform::ErrorDomain::projectSave, EIO,
                          "The project could not be verified after writing it; the file on disk was not changed.");
  }
  // The platform's atomic replace keeps the mode of the file it replaces.
  fileSystem.writeAtomically(target, written);
}

FernwickProjectEditorState projectEditorState(double scrollFraction, platform::Range16 selection,
                                              std::int64_t bodyLength) {
  const ClampedSelection clamped = clampedSelection(selection, bodyLength);
  return FernwickProjectEditorState{writableScrollFraction(scrollFraction), clamped.location, clamped.length};
}

FernwickProjectSyncMetadata makeProjectSyncMetadata(const WrenloftDocument& document, const SyncDevice& device,
                                                    const platform::Uuid& revisionID, platform::Timestamp updatedAt) {
  FernwickProjectSyncMetadata sync;
  sync.updatedAt = updatedAt;
  sync.deviceName = device.name;
  sync.deviceID = device.id;
  sync.deviceModelIdentifier = device.modelIdentifier;
  sync.deviceDisplayName = device.displayName;
  sync.revisionID = revisionID;
  sync.bodyHash = sha256Hex(document.body.str());
  sync.notesHash = sha256Hex(document.notes);
  return sync;
}

WrenloftHandoffSidecarFile incomingDraftFromProjectFile(const FernwickProjectFile& file,
                                                        const FernwickProjectSyncMetadata& sync,
                                                        const std::string& projectPath) {
  WrenloftHandoffSidecarFile incoming;
  incoming.schemaVersion = kCurrentSchemaVersion;
  incoming.documentID = file.document.id;
  incoming.title = file.document.title;
  incoming.body = file.document.body;
  incoming.notes = file.document.notes;
  incoming.updatedAt = sync.updatedAt;
  incoming.deviceName = sync.deviceName;
  incoming.deviceID = sync.deviceID;
  incoming.deviceModelIdentifier = sync.deviceModelIdentifier;
  incoming.deviceDisplayName = sync.deviceDisplayName;
  incoming.revisionID = sync.revisionID;
  incoming.bodyHash = sync.bodyHash;
  incoming.notesHash = sync.notesHash;
  incoming.sourceDocumentFilename = platform::utf8ToUtf16Lossy(platform::lastPathComponent(projectPath));
  incoming.writingToolsFeedbackEntries = file.writingToolsFeedbackEntries;
  return incoming;
}

std::optional<ProjectFileConflict> detectProjectFileConflict(const platform::FileSystem& fileSystem,
                                                             const std::string& projectPath,
                                                             const platform::Uuid& deviceID,
                                                             const HandoffMemory& memory,
                                                             const std::string& bodyHash,
                                                             const std::string& notesHash) {
  auto read = readProjectFileForSync(fileSystem, projectPath);
  // Too large to read is not "unreadable": what is there may be another machine's work.
  if (read.status == SyncFileStatus::tooLarge) return ProjectFileConflict{};
  if (!read.decoded()) return std::nullopt;
  const FernwickProjectFile& file = *read.record;
  if (!file.sync) {
    // Written by something that keeps no sync record. It is a conflict when it changed since
    // this window last read or wrote it while this window has edits of its own.
    if (!memory.hasLocalEdits(bodyHash, notesHash)) return std::nullopt;
    const FernwickProjectSyncMetadata unrecorded = unrecordedRevision(file);
    if (unrecorded.bodyHash == memory.lastSeenBodyHash && unrecorded.notesHash == memory.lastSeenNotesHash) {
      return std::nullopt;
    }
    if (unrecorded.bodyHash == bodyHash && unrecorded.notesHash == notesHash) return std::nullopt;
    if (memory.hasDealtWith(unrecorded.revisionID)) return std::nullopt;
    return ProjectFileConflict{incomingDraftFromProjectFile(file, unrecorded, projectPath)};
  }
  const FernwickProjectSyncMetadata& sync = *file.sync;
  if (sync.deviceID == deviceID) return std::nullopt;
  if (memory.hasDealtWith(sync.revisionID)) return std::nullopt;
  if (!memory.hasLocalEdits(bodyHash, notesHash)) return std::nullopt;
  return ProjectFileConflict{incomingDraftFromProjectFile(file, sync, projectPath)};
}

std::u16string projectConflictStatus(const ProjectFileConflict& conflict) {
  if (!conflict.incoming) return std::u16string(kTooLargeConflictStatus);
  return std::u16string(kConflictStatusPrefix) + conflict.incoming->deviceLabel() + u".";
}

}  // namespace wrenloft
