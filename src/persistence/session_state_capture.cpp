/*
 * Turns a session capture into the record that is encoded for the local state file or the draft
 * file. The extras built from the session's outline reference and handoff memory travel inside the
 * capture and are unpacked only for the local state. Scroll fractions are made writable while a
 * record is built, but a selection is copied as captured, so it has to be clamped beforehand.
 * Nothing here keeps state between calls.
 */
#include "persistence/session_state_capture.h"

#include "store/store_types.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wrenloft {

// A negative body length counts as 0, which leaves only the empty selection at 0. With a length of
// 10, location 8 and length 5 become 8 and 2.
ClampedSelection clampedSelection(platform::Range16 selection, std::int64_t bodyLength) {
  const platform::Range16 clamped = clampSelectionToText(selection, std::max<std::int64_t>(bodyLength, 0));
  return {clamped.location, clamped.length};
}

// There is no range limit here: 1.7 is written as 1.7, and applyPosition clamps it to 1.0 on
// restore.
double writableScrollFraction(double fraction) { return std::isfinite(fraction) ? fraction : 0.0; }

std::string outlineReferenceKindRawValueForFile(const OutlineReference& reference) {
  return std::string(toRaw(reference.kind == OutlineReferenceKind::pdf ? OutlineReferenceKind::pdf
                                                                         : OutlineReferenceKind::markdown));
}

LocalStateExtras makeLocalStateExtras(const std::optional<OutlineReference>& outlineReference,
                                      const std::optional<platform::Uuid>& lastSeenRevisionID,
                                      const std::optional<std::string>& lastSeenBodyHash,
                                      const std::optional<std::string>& lastSeenNotesHash,
                                      const std::vector<platform::Uuid>& ignoredRevisionIDs) {
  LocalStateExtras extras;
  // Path and kind are set together, so a record has both or neither.
  if (outlineReference) {
    extras.outlineReferenceURLPath = outlineReference->url;
    extras.outlineReferenceKindRawValue = outlineReferenceKindRawValueForFile(*outlineReference);
  }
  if (lastSeenRevisionID) extras.handoffLastSeenRevisionID = lastSeenRevisionID->text();
  extras.handoffLastSeenBodyHash = lastSeenBodyHash;
  extras.handoffLastSeenNotesHash = lastSeenNotesHash;
  extras.handoffIgnoredRevisionIDs.reserve(ignoredRevisionIDs.size());
  // Order and duplicates are kept as given.
  for (const auto& id : ignoredRevisionIDs) extras.handoffIgnoredRevisionIDs.push_back(id.text());
  return extras;
}

WrenloftLocalStateFile localStateFile(SessionStateCapture capture) {
  WrenloftLocalStateFile file;
  file.document = std::move(capture.document);
  if (capture.sharedBody) file.document.body = *capture.sharedBody;
  file.documentURLPath = std::move(capture.documentURLPath);
  file.editorScrollFraction = writableScrollFraction(capture.editorScrollFraction);
  file.editorSelectionLocation = capture.selection.location;
  file.editorSelectionLength = capture.selection.length;
  LocalStateExtras extras = std::move(capture.extras).value_or(LocalStateExtras{});
  file.outlineReferenceURLPath = std::move(extras.outlineReferenceURLPath);
  file.outlineReferenceKindRawValue = std::move(extras.outlineReferenceKindRawValue);
  file.handoffLastSeenRevisionID = std::move(extras.handoffLastSeenRevisionID);
  file.handoffLastSeenBodyHash = std::move(extras.handoffLastSeenBodyHash);
  file.handoffLastSeenNotesHash = std::move(extras.handoffLastSeenNotesHash);
  file.handoffIgnoredRevisionIDs = std::move(extras.handoffIgnoredRevisionIDs);
  return file;
}

WrenloftDraftStateFile draftStateFile(SessionStateCapture capture) {
  WrenloftDraftStateFile file;
  file.document = std::move(capture.document);
  // Same order as in localStateFile, for the same reason.
  if (capture.sharedBody) file.document.body = *capture.sharedBody;
  file.documentURLPath = std::move(capture.documentURLPath);
  file.editorScrollFraction = writableScrollFraction(capture.editorScrollFraction);
  file.editorSelectionLocation = capture.selection.location;
  file.editorSelectionLength = capture.selection.length;
  return file;
}

}  // namespace wrenloft
