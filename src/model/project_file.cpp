/*
 * Converts the project records to JSON and back, and recovers a document's body text from a saved
 * file. The toJson and fromJson of a record must use the same keys; the records nest, so
 * converting a project file calls the conversions of its document, editor state, sync data and
 * feedback entries. Optional parts are written only when present and stay absent on reading when
 * their key is missing. savedDocumentBodyText builds on the decoding side and answers a decoding
 * failure by reading the raw text.
 */
#include "model/project_file.h"

#include <nlohmann/json.hpp>

#include "model/document_types.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

using platform::jsonDate;
using platform::jsonUuid;

nlohmann::json toJson(const FernwickProjectEditorState& state) {
  nlohmann::json object = nlohmann::json::object();
  // Writing and reading both use EditorPositionKeys::plain; with different key sets a saved
  // position would not be found again.
  setEditorPosition(object, EditorPositionKeys::plain, state);
  return object;
}

template <>
FernwickProjectEditorState fromJson<FernwickProjectEditorState>(const platform::JsonValueReader& value) {
  return editorPosition(value.object(), EditorPositionKeys::plain);
}

nlohmann::json toJson(const FernwickProjectSyncMetadata& sync) {
  // The hashes go in as they are because they are std::string already, the form nlohmann::json
  // stores; the UTF-16 texts have to pass through jsonText first.
  nlohmann::json object = {
      {"updatedAt", jsonDate(sync.updatedAt)},
      {"deviceName", jsonText(sync.deviceName)},
      {"deviceID", jsonUuid(sync.deviceID)},
      {"revisionID", jsonUuid(sync.revisionID)},
      {"bodyHash", sync.bodyHash},
      {"notesHash", sync.notesHash},
  };
  // Added after the fixed keys so that a missing model or display name leaves its key out.
  setIfPresent(object, "deviceModelIdentifier", sync.deviceModelIdentifier, jsonText);
  setIfPresent(object, "deviceDisplayName", sync.deviceDisplayName, jsonText);
  return object;
}

template <>
FernwickProjectSyncMetadata fromJson<FernwickProjectSyncMetadata>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  FernwickProjectSyncMetadata sync;
  sync.updatedAt = object.requiredDate("updatedAt");
  sync.deviceName = requiredText(object, "deviceName");
  sync.deviceID = object.requiredUuid("deviceID");
  sync.deviceModelIdentifier = optionalText(object, "deviceModelIdentifier");
  sync.deviceDisplayName = optionalText(object, "deviceDisplayName");
  sync.revisionID = object.requiredUuid("revisionID");
  sync.bodyHash = object.requiredString("bodyHash");
  sync.notesHash = object.requiredString("notesHash");
  return sync;
}

nlohmann::json toJson(const WrenloftWritingToolsFeedbackSidecarEntry& entry) {
  return {
      {"id", jsonUuid(entry.id)},
      {"capturedAt", jsonDate(entry.capturedAt)},
      {"kind", toRaw(entry.kind)},
      {"deviceName", jsonText(entry.deviceName)},
      {"deviceID", jsonUuid(entry.deviceID)},
      {"documentTitle", jsonText(entry.documentTitle)},
      {"markdown", jsonText(entry.markdown)},
  };
}

template <>
WrenloftWritingToolsFeedbackSidecarEntry fromJson<WrenloftWritingToolsFeedbackSidecarEntry>(
    const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftWritingToolsFeedbackSidecarEntry entry;
  entry.id = object.requiredUuid("id");
  entry.capturedAt = object.requiredDate("capturedAt");
  // Reverses the toRaw call in toJson, so a renamed raw value would no longer match entries
  // already saved.
  entry.kind = object.requiredEnum("kind", writingToolsFeedbackKindFromRaw);
  entry.deviceName = requiredText(object, "deviceName");
  entry.deviceID = object.requiredUuid("deviceID");
  entry.documentTitle = requiredText(object, "documentTitle");
  entry.markdown = requiredText(object, "markdown");
  return entry;
}

nlohmann::json toJson(const FernwickProjectFile& file) {
  // The nested braces make an object, since nlohmann::json takes a list of pairs that each start
  // with a string as keys and values.
  nlohmann::json object = {{"schemaVersion", file.schemaVersion}, {"document", toJson(file.document)}};
  if (file.editorState) object["editorState"] = toJson(*file.editorState);
  if (file.sync) object["sync"] = toJson(*file.sync);
  // Tests presence and not size, so a present but empty list still writes its key.
  if (file.writingToolsFeedbackEntries) {
    object["writingToolsFeedbackEntries"] = jsonArray(*file.writingToolsFeedbackEntries);
  }
  return object;
}

template <>
FernwickProjectFile fromJson<FernwickProjectFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  FernwickProjectFile file;
  // The number is kept as read and not compared with kCurrentSchemaVersion; a caller that depends
  // on a certain version has to look at the field.
  file.schemaVersion = object.requiredInteger("schemaVersion");
  file.document = fromJson<WrenloftDocument>(object.required("document"));
  // A new FernwickProjectFile has no editor state or sync data, so a missing key needs no else
  // branch.
  if (auto state = object.optional("editorState")) file.editorState = fromJson<FernwickProjectEditorState>(*state);
  if (auto sync = object.optional("sync")) file.sync = fromJson<FernwickProjectSyncMetadata>(*sync);
  file.writingToolsFeedbackEntries =
      object.optionalArray("writingToolsFeedbackEntries", decodeElement<WrenloftWritingToolsFeedbackSidecarEntry>);
  return file;
}

nlohmann::json toJson(const WrenloftProjectFile& file) {
  return {{"document", toJson(file.document)}, {"snapshots", jsonArray(file.snapshots)}};
}

template <>
WrenloftProjectFile fromJson<WrenloftProjectFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftProjectFile file;
  file.document = fromJson<WrenloftDocument>(object.required("document"));
  file.snapshots = object.requiredArray("snapshots", decodeElement<WrenloftDocumentSnapshot>);
  return file;
}

std::optional<std::u16string> savedDocumentBodyText(std::string_view path, const platform::FileSystem& fileSystem) {
  if (path.empty()) return std::nullopt;
  const std::string pathText(path);

  // Decided by the name alone: only these two extensions lead to an attempt at project JSON, so a
  // text file that happens to hold JSON is returned as it stands.
  const bool isProjectExtension = platform::hasPathExtension(path, kProjectFileExtension) ||
                                  platform::hasPathExtension(path, kLegacyProjectFileExtension);
  std::optional<std::string> bytes;
  try {
    bytes = fileSystem.read(pathText, kSavedDocumentReadLimit);
  } catch (const std::exception&) {
    return std::nullopt;  // a folder, a missing file, an unreadable or oversized one
  }
  if (isProjectExtension && !isWrenloftPackage(pathText, fileSystem)) {
    try {
      auto project = decodeWrenloftJSON<FernwickProjectFile>(*bytes);
      // Returns here instead of going on, since the fallback below would hand back the project's
      // JSON source as if it were the body.
      if (platform::isBlank(project.document.body)) return std::nullopt;
      // The project is a local about to go away, so its body is moved out; without std::move the
      // returned optional would hold a copy of a possibly large text.
      return std::move(project.document.body);
    } catch (const platform::JsonDecodeError&) {
      // Not a readable project: fall back to the raw text below.
    }
  }
  auto text = platform::utf8ToUtf16(*bytes);
  // The test for a failed conversion has to come first, as the blank test dereferences the text.
  if (!text || platform::isBlank(*text)) return std::nullopt;
  return text;
}

}  // namespace wrenloft
