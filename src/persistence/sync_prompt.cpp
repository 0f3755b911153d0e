// The draft-syncing prompt's four actions: load the newer draft, keep this machine's draft, save
// a local copy beside the document, show the details of the incoming draft.

#include <exception>

#include "persistence/content_hash.h"
#include "persistence/handoff_sidecar_writer.h"
#include "persistence/persistence_utilities.h"
#include "persistence/project_persistence.h"
#include "persistence/saved_copy_content.h"
#include "platform/format/date_text.h"
#include "platform/format/number_text.h"
#include "platform/fs/file_dates.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr const char* kLoadDraftAlertTitle = "Could Not Load Newer Draft";
constexpr const char* kLocalCopyAlertTitle = "Could Not Save Local Copy";
constexpr std::u16string_view kKeptDraftStatus = u"Kept this computer’s draft.";

}  // namespace

// Replaces the local draft with the one in the pending prompt. The local draft is protected first,
// then feedback is merged, the editor document replaced, the revision marked as seen and the
// prompt cleared. If the protected version cannot be written, the method stops before the merge
// and the prompt stays pending, so the load can be tried again.
void ProjectPersistence::loadNewerHandoffDraft(WrenloftStore& store) {
  // Held by value, so `incoming` remains valid after the prompt is cleared near the end, where the
  // status message still reads the device label.
  const auto prompt = store.pendingHandoffPrompt.peek();
  if (!prompt) return;
  const WrenloftHandoffSidecarFile& incoming = prompt->sidecar;

  // The local draft is about to be replaced, update or conflict: it is kept as a protected
  // version first (nothing is recorded when it is blank or already the latest one), filed under
  // the incoming document so that its list shows it after the load.
  {
    // recordVersionSnapshot is given just the store, so the document's id is swapped for the call
    // to decide where the version is filed. The old id is kept to undo the swap if the load is
    // abandoned; on success the incoming id stays.
    const platform::Uuid localID = store.document.peek().id;
    store.document.mutate([&](WrenloftDocument& document) { document.id = incoming.documentID; });
    const SnapshotAttempt attempt = recordVersionSnapshot(store, WrenloftSnapshotKind::protected_);
    // Without its snapshot on disk it could be lost.
    if (attempt.outcome == SnapshotOutcome::recordedButNotWritten) {
      store.document.mutate([&](WrenloftDocument& document) { document.id = localID; });
      // Dropped from the list too, so that trying again writes it rather than finding it taken.
      store.snapshots.mutate([&](std::vector<WrenloftDocumentSnapshot>& list) {
        std::erase_if(list, [&](const auto& snapshot) { return snapshot.id == attempt.snapshotID; });
      });
      showAlert(kLoadDraftAlertTitle,
                "This computer’s draft could not be kept as a protected version first, so it was not replaced. " +
                    attempt.failure);
      return;
    }
    if (attempt.outcome == SnapshotOutcome::recorded) store.scheduleLocalAutosave(true);
  }

  // A sidecar without a feedback list merges as an empty one. The count returned here ends up in
  // the status message.
  const int merged = mergeWritingToolsFeedbackEntries(
      store, incoming.writingToolsFeedbackEntries.value_or(std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{}));

  // Starts from a copy of the current document, so fields not assigned below keep their local
  // values.
  WrenloftDocument document = store.document.peek();
  document.id = incoming.documentID;
  document.title = incoming.title;
  document.body = incoming.body;
  document.notes = incoming.notes;
  // The time of loading, not the sidecar's own `updatedAt`.
  document.updatedAt = store.now();
  store.replaceEditorDocument(std::move(document));
  // Scheduled after the replacement, so that currentEditorBody() is asked once the incoming text
  // is in place.
  store.scheduleStatisticsRefresh(store.currentEditorBody(), false);
  store.scheduleWritingToolsRefresh(0, true);

  markHandoffRevisionSeen(store, incoming);
  // Recorded as the last written signature although this window wrote no revision here: the text
  // now loaded is the one the sidecar already holds.
  store.lastWrittenHandoffSignature.set(handoffSignature(store, incoming.bodyHash, incoming.notesHash));
  store.pendingHandoffPrompt.set(std::nullopt);
  store.statusMessage.set(u"Loaded newer draft from " + incoming.deviceLabel() + u"." + mergedFeedbackSuffix(merged));
  requestLocalAutosaveNow(store);
}

// Leaves the document untouched and adds the incoming revision's id to the ignored set, which is
// what makes HandoffMemory::hasDealtWith true for it. Only this one revision is dismissed: a later
// one has another id and can still raise a prompt.
void ProjectPersistence::keepCurrentHandoffDraft(WrenloftStore& store) {
  const auto prompt = store.pendingHandoffPrompt.peek();
  if (!prompt) return;
  auto ignored = store.handoffIgnoredRevisionIDs.peek();
  ignored.insert(prompt->sidecar.revisionID);
  store.handoffIgnoredRevisionIDs.set(std::move(ignored));
  store.pendingHandoffPrompt.set(std::nullopt);
  store.statusMessage.set(std::u16string(kKeptDraftStatus));
  requestLocalAutosaveNow(store);
}

// Works from the document's location and not from the prompt, which stays pending afterwards. A
// document without a file has no folder to copy into, so nothing happens.
void ProjectPersistence::saveHandoffLocalCopy(WrenloftStore& store) {
  const auto url = store.documentURL.peek();
  if (!url) return;
  const std::string path = platform::standardizedPath(*url);
  const std::string folder = platform::deletingLastPathComponent(path);
  // Built once so that the body and notes copies share one time stamp. For "/books/Novel.md" the
  // files are "Novel.local-copy-<stamp>.md" and "Novel.local-copy-<stamp>-notes.txt", both in
  // "/books".
  const std::string base =
      platform::lastPathComponent(platform::deletingPathExtension(path)) + ".local-copy-" + platform::fileNameStamp(store.now());
  const std::string copyName = base + ".md";
  try {
    // The copies hold the document's text: never readable by more people than the document.
    store.fileSystem().writeAtomically(platform::appendingPathComponent(folder, copyName),
                                       platform::utf16ToUtf8(store.currentEditorBody()), {.modeNoBroaderThan = path});
    // The body has been written by this point, so if the notes fail the ".md" copy is already on
    // disk and the alert takes the place of the status message. Blank notes get no file.
    const std::u16string& notes = store.document.peek().notes;
    if (!platform::isBlank(notes)) {
      store.fileSystem().writeAtomically(platform::appendingPathComponent(folder, base + "-notes.txt"),
                                         platform::utf16ToUtf8(notes), {.modeNoBroaderThan = path});
    }
  } catch (const platform::Error& error) {
    showAlert(kLocalCopyAlertTitle, error.description());
    return;
  } catch (const std::exception& error) {
    showAlert(kLocalCopyAlertTitle, error.what());
    return;
  }
  store.statusMessage.set(u"Saved local copy: " + platform::utf8ToUtf16Lossy(copyName) + u".");
}

// Reads the prompt without changing it, so the choice between the two drafts is still open after
// the alert closes.
void ProjectPersistence::showHandoffDetails(WrenloftStore& store) {
  const auto prompt = store.pendingHandoffPrompt.peek();
  if (!prompt || !context_.dialogs) return;
  const WrenloftHandoffSidecarFile& incoming = prompt->sidecar;
  // A missing feedback list is shown as 0 items, the same as an empty one.
  const std::size_t feedbackCount = incoming.writingToolsFeedbackEntries ? incoming.writingToolsFeedbackEntries->size() : 0;
  // The word counts are worked out here from the incoming text, not taken from a field of the
  // sidecar.
  const std::u16string text = u"From: " + incoming.deviceLabel() + u"\nDevice ID: " + incoming.deviceID.text16() +
                              u"\nUpdated: " + platform::formattedDateTime(incoming.updatedAt) + u"\nFile: " +
                              platform::utf8ToUtf16Lossy(prompt->sidecarURL) + u"\n\nIncoming draft: " +
                              platform::groupedNumber(wordCount(incoming.body)) + u" words\nIncoming notes: " +
                              platform::groupedNumber(wordCount(incoming.notes)) + u" words\nIncoming feedback: " +
                              platform::groupedNumber(static_cast<std::int64_t>(feedbackCount)) + u" item(s)";
  platform::AlertRequest request;
  request.style = platform::AlertStyle::informational;
  request.message = prompt->isConflict ? "Draft Syncing Conflict" : "Draft Syncing Update";
  request.informativeText = platform::utf16ToUtf8(text);
  // With a single button there is no choice to act on, so the result of runAlert is not used.
  request.buttons = {platform::DialogButton{platform::Dialogs::kOkTitle, platform::DialogButtonRole::accept}};
  context_.dialogs->runAlert(request);
}

}  // namespace wrenloft
