#include "model/session_state_files.h"

#include <nlohmann/json.hpp>

namespace wrenloft {

namespace {

const std::string& plainString(const platform::JsonValueReader& value) { return value.string(); }

}  // namespace

std::optional<platform::Uuid> WrenloftLocalStateFile::lastSeenRevision() const {
  if (!handoffLastSeenRevisionID) return std::nullopt;
  return platform::Uuid::parse(*handoffLastSeenRevisionID);
}

std::vector<platform::Uuid> WrenloftLocalStateFile::ignoredRevisions() const {
  std::vector<platform::Uuid> revisions;
  if (!handoffIgnoredRevisionIDs) return revisions;
  for (const auto& text : *handoffIgnoredRevisionIDs) {
    if (auto uuid = platform::Uuid::parse(text)) revisions.push_back(*uuid);
  }
  return revisions;
}

std::optional<std::pair<std::string, OutlineReferenceKind>> WrenloftLocalStateFile::restorableOutlineReference()
    const {
  if (!outlineReferenceURLPath || !outlineReferenceKindRawValue) return std::nullopt;
  auto kind = outlineReferenceKindFromRaw(*outlineReferenceKindRawValue);
  if (!kind) return std::nullopt;
  return std::make_pair(*outlineReferenceURLPath, *kind);
}

nlohmann::json toJson(const WrenloftLocalStateFile& file) {
  nlohmann::json object = {{"document", toJson(file.document)}, {"snapshots", jsonArray(file.snapshots)}};
  setIfPresent(object, "documentURLPath", file.documentURLPath, jsonPath);
  setIfPresent(object, "editorScrollFraction", file.editorScrollFraction);
  setIfPresent(object, "editorSelectionLocation", file.editorSelectionLocation);
  setIfPresent(object, "editorSelectionLength", file.editorSelectionLength);
  setIfPresent(object, "outlineReferenceURLPath", file.outlineReferenceURLPath, jsonPath);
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
  file.editorScrollFraction = object.optionalNumber("editorScrollFraction");
  file.editorSelectionLocation = object.optionalInteger("editorSelectionLocation");
  file.editorSelectionLength = object.optionalInteger("editorSelectionLength");
  file.outlineReferenceURLPath = optionalPath(object, "outlineReferenceURLPath");
  file.outlineReferenceKindRawValue = object.optionalString("outlineReferenceKindRawValue");
  file.handoffLastSeenRevisionID = object.optionalString("handoffLastSeenRevisionID");
  file.handoffLastSeenBodyHash = object.optionalString("handoffLastSeenBodyHash");
  file.handoffLastSeenNotesHash = object.optionalString("handoffLastSeenNotesHash");
  file.handoffIgnoredRevisionIDs = object.optionalArray("handoffIgnoredRevisionIDs", plainString);
  return file;
}

nlohmann::json toJson(const WrenloftDraftStateFile& file) {
  nlohmann::json object = {{"document", toJson(file.document)}};
  setIfPresent(object, "documentURLPath", file.documentURLPath, jsonPath);
  setIfPresent(object, "editorScrollFraction", file.editorScrollFraction);
  setIfPresent(object, "editorSelectionLocation", file.editorSelectionLocation);
  setIfPresent(object, "editorSelectionLength", file.editorSelectionLength);
  return object;
}

template <>
WrenloftDraftStateFile fromJson<WrenloftDraftStateFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftDraftStateFile file;
  file.document = fromJson<WrenloftDocument>(object.required("document"));
  file.documentURLPath = optionalPath(object, "documentURLPath");
  file.editorScrollFraction = object.optionalNumber("editorScrollFraction");
  file.editorSelectionLocation = object.optionalInteger("editorSelectionLocation");
  file.editorSelectionLength = object.optionalInteger("editorSelectionLength");
  return file;
}

}  // namespace wrenloft
