// Writing the draft-syncing sidecar: the record of this machine's current draft beside the
// document, never written over another machine's revision this window has not dealt with.

#include "persistence/handoff_sidecar_writer.h"

#include <exception>
#include <utility>

#include "persistence/content_hash.h"
#include "persistence/persistence_utilities.h"
#include "persistence/project_persistence.h"
#include "persistence/sync_file_reader.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::string_view kSidecarWriteFailedLogPrefix = "Wrenloft handoff sidecar write failed: ";
constexpr std::u16string_view kWriteConflictStatusPrefix = u"Draft Syncing conflict from ";
constexpr std::u16string_view kWriteUpdateStatusPrefix = u"Draft Syncing update from ";
constexpr platform::Seconds kConflictRetryDelay = 1;

constexpr std::u16string_view kTooLargeToSyncStatusPrefix = u"Draft Syncing is paused: “";
constexpr std::u16string_view kTooLargeToSyncStatusSuffix = u"” is too large to sync.";

// Says once per document, until a sidecar is written again, that its draft is past the cap.
void reportTooLargeToSync(WrenloftStore& store) {
  const auto& url = store.documentURL.peek();
  if (store.handoffTooLargeNoticeURL.peek() == url) return;
  store.handoffTooLargeNoticeURL.set(url);
  store.statusMessage.set(std::u16string(kTooLargeToSyncStatusPrefix) + store.displayTitle() +
                          std::u16string(kTooLargeToSyncStatusSuffix));
}

// Each UTF-16 unit takes at least one byte in the file, so a text longer than the cap in units
// is too large without encoding it.
bool isTooLargeToSync(WrenloftStore& store) {
  const std::uint64_t units = store.currentEditorBody().size() + store.document.peek().notes.size();
  if (units <= kSyncFileReadLimit) return false;
  reportTooLargeToSync(store);
  return true;
}

// Keeps the sidecar as it stands before this window's first write to it, for retireHandoffDraft.
void rememberSidecarBeforeFirstWrite(WrenloftStore& store, const std::string& sidecarPath) {
  const auto& found = store.handoffSidecarBeforeFirstWrite;
  if (found && found->path == sidecarPath) return;
  WrenloftStore::HandoffSidecarFound before{sidecarPath, std::nullopt};
  if (store.fileSystem().probe(sidecarPath) == platform::FileKind::regular) {
    try {
      before.bytes = store.fileSystem().read(sidecarPath, kSyncFileReadLimit);
    } catch (const std::exception&) {
      // An unreadable sidecar is replaced as if there were none, and would go as none.
    }
  }
  store.handoffSidecarBeforeFirstWrite = std::move(before);
}

}  // namespace

bool sidecarBelongsToAnotherDocument(const platform::FileSystem& fileSystem, const std::string& documentPath,
                                     const WrenloftHandoffSidecarFile& sidecar) {
  const std::string path = platform::standardizedPath(documentPath);
  const std::string source = platform::utf16ToUtf8(sidecar.sourceDocumentFilename);
  if (source == platform::lastPathComponent(path) || !isPlainFileName(sidecar.sourceDocumentFilename)) return false;
  const auto kind = fileSystem.probe(platform::appendingPathComponent(platform::deletingLastPathComponent(path), source));
  return !kind || *kind != platform::FileKind::none;  // when we cannot tell, the sidecar is left alone
}

std::u16string countText(int count) { return platform::asciiToUtf16(std::to_string(count)); }

std::u16string pluralSuffix(int count) { return count == 1 ? u"" : u"s"; }

std::u16string mergedFeedbackSuffix(int count) {
  if (count <= 0) return {};
  return u" Merged " + countText(count) + u" feedback item" + pluralSuffix(count) + u".";
}

bool ProjectPersistence::documentHasSidecar(const WrenloftStore& store) const {
  const auto& url = store.documentURL.peek();
  return url && handoffSidecarPath(*url, store.fileSystem()).has_value();
}

std::optional<WrenloftHandoffSidecarFile> ProjectPersistence::makeHandoffSidecar(WrenloftStore& store) {
  const auto& url = store.documentURL.peek();
  if (!url) return std::nullopt;
  const WrenloftDocument& document = store.document.peek();
  const std::u16string& body = store.currentEditorBody();
  const SyncDevice device = syncDevice(store);

  WrenloftHandoffSidecarFile sidecar;
  sidecar.schemaVersion = kCurrentSchemaVersion;
  sidecar.documentID = document.id;
  sidecar.title = document.title;
  sidecar.body = body;
  sidecar.notes = document.notes;
  sidecar.updatedAt = store.now();
  sidecar.deviceName = device.name;
  sidecar.deviceID = device.id;
  sidecar.deviceModelIdentifier = device.modelIdentifier;
  sidecar.deviceDisplayName = device.displayName;
  sidecar.revisionID = platform::Uuid::random();
  sidecar.bodyHash = sha256Hex(body);
  sidecar.notesHash = sha256Hex(document.notes);
  sidecar.sourceDocumentFilename = platform::utf8ToUtf16Lossy(platform::lastPathComponent(*url));
  sidecar.writingToolsFeedbackEntries = localWritingToolsFeedbackEntries(store);
  sidecar.basedOnRevisionID = store.handoffBaseRevisionID.peek().value_or(platform::Uuid());
  return sidecar;
}

std::string ProjectPersistence::handoffSignature(WrenloftStore& store, std::optional<std::string> bodyHash,
                                                 std::optional<std::string> notesHash,
                                                 std::optional<std::string> feedbackSignature) {
  const WrenloftDocument& document = store.document.peek();
  if (!bodyHash) bodyHash = sha256Hex(store.currentEditorBody());
  if (!notesHash) notesHash = sha256Hex(document.notes);
  if (!feedbackSignature) feedbackSignature = feedbackEntriesSignature(localWritingToolsFeedbackEntries(store));
  return *bodyHash + "|" + *notesHash + "|" + *feedbackSignature + "|" + document.id.text() + "|" +
         platform::utf16ToUtf8(document.title);
}

void ProjectPersistence::markHandoffRevisionSeen(WrenloftStore& store, const WrenloftHandoffSidecarFile& sidecar) {
  if (sidecar.deviceID == store.handoffDeviceID()) {
    store.handoffLastWrittenRevisionID.set(sidecar.revisionID);
  } else {
    store.handoffBaseRevisionID.set(sidecar.revisionID);
  }
  store.handoffLastSeenRevisionID.set(sidecar.revisionID);
  store.handoffLastSeenBodyHash.set(sidecar.bodyHash);
  store.handoffLastSeenNotesHash.set(sidecar.notesHash);
  if (store.handoffIgnoredRevisionIDs.peek().contains(sidecar.revisionID)) {
    auto ignored = store.handoffIgnoredRevisionIDs.peek();
    ignored.erase(sidecar.revisionID);
    store.handoffIgnoredRevisionIDs.set(std::move(ignored));
  }
}

void ProjectPersistence::writeHandoffSidecar(WrenloftStore& store) {
  store.autosaveWork().handoffSidecarWriteWorkItem.cancel();
  const auto url = store.documentURL.peek();
  if (!url) return;
  const auto sidecarPath = handoffSidecarPath(*url, store.fileSystem());
  if (!sidecarPath) return;
  // A document moved or deleted away leaves nothing to sync beside its old place.
  if (store.fileSystem().probe(*url, platform::FollowLinks::yes) == platform::FileKind::none) {
    platform::log::failure(kSidecarWriteFailedLogPrefix, "the document is no longer where it was opened from.");
    return;
  }

  if (isTooLargeToSync(store)) return;
  auto record = makeHandoffSidecar(store);
  if (!record) return;
  const auto signatureOf = [&](const WrenloftHandoffSidecarFile& sidecar) {
    return handoffSignature(store, sidecar.bodyHash, sidecar.notesHash,
                            feedbackEntriesSignature(sidecar.writingToolsFeedbackEntries.value_or(
                                std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{})));
  };
  if (store.lastWrittenHandoffSignature.peek() == signatureOf(*record)) return;

  const auto existing = readSidecarForSync(store.fileSystem(), *sidecarPath);
  if (existing.status == SyncFileStatus::tooLarge) {
    // Too large to tell whose it is: it may hold the other machine's draft, so it stays.
    platform::log::failure(kSidecarWriteFailedLogPrefix, "the sidecar on disk is too large to check; it was left in place.");
    return;
  }
  if (existing.decoded()) {
    const WrenloftHandoffSidecarFile& foreign = *existing.record;
    if (sidecarBelongsToAnotherDocument(store.fileSystem(), *url, foreign)) {
      // The name comes from the file: it stays out of the log.
      platform::log::failure(kSidecarWriteFailedLogPrefix,
                             "the sidecar belongs to another document beside this one; it was left in place.");
      return;
    }
    const bool ours = foreign.deviceID == record->deviceID;
    const HandoffMemory memory = handoffMemory(store);
    if (!ours && !memory.hasDealtWith(foreign.revisionID)) {
      const int merged = mergeWritingToolsFeedbackEntries(
          store, foreign.writingToolsFeedbackEntries.value_or(std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{}));
      if (merged > 0) record = makeHandoffSidecar(store);
      if (foreign.bodyHash == record->bodyHash && foreign.notesHash == record->notesHash) {
        markHandoffRevisionSeen(store, foreign);
      } else {
        // Never written over unseen; a conflict when this side changed too, else an update.
        const bool isConflict = memory.isConflict(record->bodyHash, record->notesHash, foreign.basedOnRevisionID);
        store.pendingHandoffPrompt.set(WrenloftHandoffPrompt{foreign, *sidecarPath, isConflict});
        store.statusMessage.set(std::u16string(isConflict ? kWriteConflictStatusPrefix : kWriteUpdateStatusPrefix) +
                                foreign.deviceLabel() + u"." + mergedFeedbackSuffix(merged));
        store.lastWrittenHandoffSignature.set(std::nullopt);
        store.scheduleHandoffSidecarWrite(kConflictRetryDelay);
        return;
      }
    }
  }

  try {
    const std::string bytes = encodeWrenloftJSON(*record);
    if (bytes.size() > kSyncFileReadLimit) {
      // No reader, ours included, would take it.
      reportTooLargeToSync(store);
      return;
    }
    store.fileSystem().createDirectory(platform::deletingLastPathComponent(*sidecarPath));
    rememberSidecarBeforeFirstWrite(store, *sidecarPath);
    const std::string signature = signatureOf(*record);
    // The sidecar holds the document's text, so it is never readable by more people than the document.
    store.fileSystem().writeAtomically(*sidecarPath, bytes, {.modeNoBroaderThan = *url});
    store.handoffTooLargeNoticeURL.set(std::nullopt);
    markHandoffRevisionSeen(store, *record);
    store.lastWrittenHandoffSignature.set(signature);
  } catch (const std::exception& error) {
    platform::log::failure(kSidecarWriteFailedLogPrefix, error);
  }
}

void ProjectPersistence::retireHandoffDraft(WrenloftStore& store) {
  const auto found = std::exchange(store.handoffSidecarBeforeFirstWrite, std::nullopt);
  if (!found) return;
  try {
    // Only this window's own last revision is taken back: another machine's stays.
    const auto current = readSidecarForSync(store.fileSystem(), found->path);
    if (!current.decoded() || current.record->deviceID != store.handoffDeviceID() ||
        current.record->revisionID != store.handoffLastWrittenRevisionID.peek()) {
      return;
    }
    if (found->bytes) {
      store.fileSystem().writeAtomically(found->path, *found->bytes, {.modeNoBroaderThan = store.documentURL.peek()});
    } else {
      store.fileSystem().remove(found->path);
    }
    store.lastWrittenHandoffSignature.set(std::nullopt);
  } catch (const std::exception& error) {
    platform::log::failure(kSidecarWriteFailedLogPrefix, error);
  }
}

}  // namespace wrenloft
