// The reading side of draft syncing: noticing another machine's revision in the sidecar or in
// a project file's sync metadata, telling an update from a conflict, and raising the prompt.

#include <exception>

#include "persistence/content_hash.h"
#include "persistence/handoff_sidecar_writer.h"
#include "persistence/project_file_save.h"
#include "persistence/project_persistence.h"
#include "persistence/sync_file_reader.h"
#include "platform/core/log.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

// Looks for a draft from another machine, first in the sidecar and, for a document that has no
// sidecar path, in the sync metadata of the project file itself. Both checks take the same path:
// drop revisions that are this machine's own or already dealt with, merge the feedback entries,
// then compare hashes of body and notes. Equal hashes mark the revision seen; different ones set
// pendingHandoffPrompt and leave the revision unmarked. The import that runs on opening sets the
// baseline hashes, so it has to come before the check that ends the open.
constexpr std::string_view kSidecarCheckFailedLogPrefix = "Wrenloft handoff sidecar check failed: ";
constexpr std::string_view kProjectCheckFailedLogPrefix = "Wrenloft project check failed: ";
constexpr platform::Seconds kMergedFeedbackWriteDelay = 1;

// A sidecar without a feedback list counts as one with an empty list, so callers can merge without
// a test of their own.
std::vector<WrenloftWritingToolsFeedbackSidecarEntry> entriesOf(const WrenloftHandoffSidecarFile& sidecar) {
  return sidecar.writingToolsFeedbackEntries.value_or(std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{});
}

}  // namespace

void ProjectPersistence::checkHandoffSidecar(WrenloftStore& store) {
  store.autosaveWork().handoffSidecarCheckWorkItem.cancel();
  const auto url = store.documentURL.peek();
  if (!url) return;
  const auto sidecarPath = handoffSidecarPath(*url, store.fileSystem());
  if (!sidecarPath) {
    // No sidecar path means the draft can only come from the project file, and that check returns
    // at once when the document is not one.
    checkFernwickProjectOnDisk(store);
    return;
  }

  const auto read = readSidecarForSync(store.fileSystem(), *sidecarPath);
  // A missing sidecar is normal and passes silently; every other read that gives no record is
  // logged below.
  if (read.status == SyncFileStatus::absent) return;
  if (!read.decoded()) {
    platform::log::failure(kSidecarCheckFailedLogPrefix, read.failure);
    return;
  }
  const WrenloftHandoffSidecarFile& sidecar = *read.record;
  if (sidecarBelongsToAnotherDocument(store.fileSystem(), *url, sidecar)) return;
  if (sidecar.schemaVersion != kCurrentSchemaVersion || sidecar.deviceID == store.handoffDeviceID()) return;
  const HandoffMemory memory = handoffMemory(store);
  if (memory.hasDealtWith(sidecar.revisionID)) return;

  // Merging comes before the texts are compared, so the other machine's feedback arrives whether
  // the drafts agree, differ or conflict.
  const int merged = mergeWritingToolsFeedbackEntries(store, entriesOf(sidecar));
  const std::string bodyHash = sha256Hex(store.currentEditorBody());
  const std::string notesHash = sha256Hex(store.document.peek().notes);
  if (sidecar.bodyHash == bodyHash && sidecar.notesHash == notesHash) {
    markHandoffRevisionSeen(store, sidecar);
    store.pendingHandoffPrompt.set(std::nullopt);
    if (merged > 0) {
      // The writer skips a draft whose signature equals the last written one. Clearing it makes
      // sure the scheduled write is not skipped, so the merged entries reach the sidecar.
      store.lastWrittenHandoffSignature.set(std::nullopt);
      store.statusMessage.set(u"Merged " + countText(merged) + u" Repeats feedback item" + pluralSuffix(merged) + u".");
      store.scheduleHandoffSidecarWrite(kMergedFeedbackWriteDelay);
    }
    return;
  }

  // The sidecar names the revision it was based on, which goes into the decision together with the
  // current hashes.
  const bool isConflict = memory.isConflict(bodyHash, notesHash, sidecar.basedOnRevisionID);
  store.pendingHandoffPrompt.set(WrenloftHandoffPrompt{sidecar, *sidecarPath, isConflict});
  store.statusMessage.set((isConflict ? u"Draft Syncing conflict from " : u"Draft Syncing update from ") +
                          sidecar.deviceLabel() + u"." + mergedFeedbackSuffix(merged));
  if (merged > 0) {
    store.lastWrittenHandoffSignature.set(std::nullopt);
    store.scheduleHandoffSidecarWrite(kMergedFeedbackWriteDelay);
  }
}

void ProjectPersistence::checkFernwickProjectOnDisk(WrenloftStore& store) {
  const auto url = store.documentURL.peek();
  if (!url || !store.isProjectFilePath(*url)) return;
  const auto read = readProjectFileForSync(store.fileSystem(), *url);
  if (!read.decoded()) {
    // Unlike a missing sidecar, a missing project file is logged, because it is the open document
    // itself.
    platform::log::failure(kProjectCheckFailedLogPrefix,
                           read.status == SyncFileStatus::absent ? "the project file is missing." : read.failure);
    return;
  }
  const FernwickProjectFile& file = *read.record;
  if (!file.sync) return;
  const FernwickProjectSyncMetadata& sync = *file.sync;
  const HandoffMemory memory = handoffMemory(store);
  if (sync.deviceID == store.handoffDeviceID() || memory.hasDealtWith(sync.revisionID)) return;

  // The project's draft is put into sidecar form so that the merge, the seen-marking and the
  // prompt work on it unchanged.
  const WrenloftHandoffSidecarFile incoming = incomingDraftFromProjectFile(file, sync, *url);
  const int merged = mergeWritingToolsFeedbackEntries(store, entriesOf(incoming));
  const std::string bodyHash = sha256Hex(store.currentEditorBody());
  const std::string notesHash = sha256Hex(store.document.peek().notes);
  if (sync.bodyHash == bodyHash && sync.notesHash == notesHash) {
    markHandoffRevisionSeen(store, incoming);
    store.pendingHandoffPrompt.set(std::nullopt);
    return;
  }
  // Only the two local hashes decide here; no base revision is passed, as the sidecar check does.
  const bool isConflict = memory.hasLocalEdits(bodyHash, notesHash);
  store.pendingHandoffPrompt.set(WrenloftHandoffPrompt{incoming, *url, isConflict});
  store.statusMessage.set((isConflict ? u"Wrenloft project conflict from " : u"Wrenloft project update from ") +
                          incoming.deviceLabel() + u"." + mergedFeedbackSuffix(merged));
}

void ProjectPersistence::importLegacySyncData(WrenloftStore& store, const std::string& path) {
  // Without a memory of its own yet, the text as read is what this window's draft starts from:
  // edits made on top of it (recovered ones included) make an incoming draft a conflict.
  const auto adoptOpenedTextAsBaseline = [&] {
    // One remembered hash is enough to keep the existing baseline.
    if (store.handoffLastSeenBodyHash.peek() || store.handoffLastSeenNotesHash.peek()) return;
    store.handoffLastSeenBodyHash.set(sha256Hex(store.currentEditorBody()));
    store.handoffLastSeenNotesHash.set(sha256Hex(store.document.peek().notes));
  };
  const auto sidecarPath = handoffSidecarPath(path, store.fileSystem());
  if (!sidecarPath) return;
  const auto read = readSidecarForSync(store.fileSystem(), *sidecarPath);
  // A sidecar that is absent, damaged or of another document gives nothing to import, so the
  // opened text alone becomes the baseline.
  if (!read.decoded()) return adoptOpenedTextAsBaseline();
  const WrenloftHandoffSidecarFile& sidecar = *read.record;
  if (sidecarBelongsToAnotherDocument(store.fileSystem(), path, sidecar)) return adoptOpenedTextAsBaseline();

  WrenloftDocument document = store.document.peek();
  // The sidecar only fills gaps: notes and title are taken when the document's are blank and the
  // sidecar's are not. The document takes over the sidecar's ID, while the sidecar's body is not
  // copied.
  if (platform::isBlank(document.notes) && !platform::isBlank(sidecar.notes)) document.notes = sidecar.notes;
  if (platform::isBlank(document.title) && !platform::isBlank(sidecar.title)) document.title = sidecar.title;
  if (document.id != sidecar.documentID) document.id = sidecar.documentID;
  store.document.set(std::move(document));

  const int merged = mergeWritingToolsFeedbackEntries(store, entriesOf(sidecar));
  // This machine's own revision is the baseline; another machine's is left for the check that
  // ends the open, which offers it when its draft differs.
  if (sidecar.deviceID == store.handoffDeviceID()) {
    // This stores the hashes written in the sidecar, not those of the current text, so text that
    // has changed since that revision still differs from the baseline.
    markHandoffRevisionSeen(store, sidecar);
  } else {
    // Runs after the document was updated above, so notes just imported belong to the baseline. If
    // blank notes became "x", the stored hash is that of "x", and the import does not look like a
    // local edit.
    adoptOpenedTextAsBaseline();
  }
  if (merged >= 1) {
    store.statusMessage.set(u"Imported " + countText(merged) + u" Repeats feedback item" + pluralSuffix(merged) +
                            u" from legacy sync data.");
  } else if (!platform::isBlank(sidecar.notes)) {
    store.statusMessage.set(u"Imported notes from legacy sync data.");
  }
}

}  // namespace wrenloft
