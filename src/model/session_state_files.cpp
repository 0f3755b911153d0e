/*
 * Converts the local and draft state files to and from JSON, and interprets the handoff and
 * outline fields that the local file keeps as plain text. Decoding takes those texts unchecked, so
 * a malformed revision identifier or an unknown reference kind does not stop the document from
 * being read. The accessors parse them later, on each call, and drop what does not parse. Both
 * files go through one pair of position helpers, which keeps their editor members under the same
 * keys.
 */
#include "model/session_state_files.h"

#include <nlohmann/json.hpp>

#include "model/editor_position.h"

namespace wrenloft {

namespace {

// Element decoder for the ignored-revision list: it takes each string as it is and leaves the UUID
// check to ignoredRevisions().
const std::string& plainString(const platform::JsonValueReader& value) { return value.string(); }

// The local and the draft state file keep the editor position in the same three members.
template <typename StateFile>
void setStateFilePosition(nlohmann::json& object, const StateFile& file) {
  // The braced values are matched by position, so scroll fraction, location and length must stay
  // in this order.
  setEditorPosition(object, EditorPositionKeys::editorPrefixed,
                    {file.editorScrollFraction, file.editorSelectionLocation, file.editorSelectionLength});
}

template <typename StateFile>
void readStateFilePosition(const platform::JsonObjectReader& object, StateFile& file) {
  // Uses the same key set as setStateFilePosition; changing it on one side alone would lose the
  // stored position.
  const EditorPosition position = editorPosition(object, EditorPositionKeys::editorPrefixed);
  file.editorScrollFraction = position.scrollFraction;
  file.editorSelectionLocation = position.selectionLocation;
  file.editorSelectionLength = position.selectionLength;
}

}  // namespace

std::optional<platform::Uuid> WrenloftLocalStateFile::lastSeenRevision() const {
  if (!handoffLastSeenRevisionID) return std::nullopt;
  return platform::Uuid::parse(*handoffLastSeenRevisionID);
}

std::vector<platform::Uuid> WrenloftLocalStateFile::ignoredRevisions() const {
  std::vector<platform::Uuid> revisions;
  if (!handoffIgnoredRevisionIDs) return revisions;
  for (const auto& text : *handoffIgnoredRevisionIDs) {
    // A text that does not parse is skipped, so the result can be shorter than the stored list and
    // its indexes need not line up: one bad and one good text give one entry. Duplicates are kept.
    if (auto uuid = platform::Uuid::parse(text)) revisions.push_back(*uuid);
  }
  return revisions;
}

std::optional<std::pair<std::string, OutlineReferenceKind>> WrenloftLocalStateFile::restorableOutlineReference()
    const {
  if (!outlineReferenceURLPath || !outlineReferenceKindRawValue) return std::nullopt;
  // A path stored with the kind "PDF" restores nothing, because the raw value is "pdf" in lower
  // case.
  auto kind = outlineReferenceKindFromRaw(*outlineReferenceKindRawValue);
  if (!kind) return std::nullopt;
  // The path is handed back as stored; whether a file still exists there is for the caller to find
  // out.
  return std::make_pair(*outlineReferenceURLPath, *kind);
}

nlohmann::json toJson(const WrenloftLocalStateFile& file) {
  // "snapshots" is written even when the list is empty, because the reader requires the member.
  nlohmann::json object = {{"document", toJson(file.document)}, {"snapshots", jsonArray(file.snapshots)}};
  setIfPresent(object, "documentURLPath", file.documentURLPath, jsonPath);
  setStateFilePosition(object, file);
  setIfPresent(object, "outlineReferenceURLPath", file.outlineReferenceURLPath, jsonPath);
  // Written as the stored text, not through the enum, so a kind that matches no raw value survives
  // being read and saved again.
  setIfPresent(object, "outlineReferenceKindRawValue", file.outlineReferenceKindRawValue);
  setIfPresent(object, "handoffLastSeenRevisionID", file.handoffLastSeenRevisionID);
  setIfPresent(object, "handoffLastSeenBodyHash", file.handoffLastSeenBodyHash);
  setIfPresent(object, "handoffLastSeenNotesHash", file.handoffLastSeenNotesHash);
  setIfPresent(object, "handoffIgnoredRevisionIDs", file.handoffIgnoredRevisionIDs);
  return object;
}

template <>
WrenloftLocalStateFile fromJson<WrenloftLocalStateFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftLocalStateFile file;
  file.document = fromJson<WrenloftDocument>(object.required("document"));
  file.documentURLPath = optionalPath(object, "documentURLPath");
  file.snapshots = object.requiredArray("snapshots", decodeElement<WrenloftDocumentSnapshot>);
  readStateFilePosition(object, file);
  file.outlineReferenceURLPath = optionalPath(object, "outlineReferenceURLPath");
  file.outlineReferenceKindRawValue = object.optionalString("outlineReferenceKindRawValue");
  file.handoffLastSeenRevisionID = object.optionalString("handoffLastSeenRevisionID");
  file.handoffLastSeenBodyHash = object.optionalString("handoffLastSeenBodyHash");
  file.handoffLastSeenNotesHash = object.optionalString("handoffLastSeenNotesHash");
  file.handoffIgnoredRevisionIDs = object.optionalArray("handoffIgnoredRevisionIDs", plainString);
  return file;
}

nlohmann::json toJson(const WrenloftDraftStateFile& file) {
  // There is no "snapshots" member here, so this output cannot be read back as a
  // WrenloftLocalStateFile, which requires one.
  nlohmann::json object = {{"document", toJson(file.document)}};
  setIfPresent(object, "documentURLPath", file.documentURLPath, jsonPath);
  setStateFilePosition(object, file);
  return object;
}

template <>
WrenloftDraftStateFile fromJson<WrenloftDraftStateFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftDraftStateFile file;
  file.document = fromJson<WrenloftDocument>(object.required("document"));
  file.documentURLPath = optionalPath(object, "documentURLPath");
  readStateFilePosition(object, file);
  return file;
}

}  // namespace wrenloft
