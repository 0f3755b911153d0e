/*
 * Converts a handoff sidecar to and from JSON, picks the sender's name to show, and works out
 * where a document's sidecar lives. The encoder and the decoder spell out the same member names
 * separately, so a renamed or added member has to be changed in both. The path function works on
 * the path text and asks the file system only whether the document is a package.
 */
#include "model/handoff_sidecar.h"

#include <nlohmann/json.hpp>

#include "model/document_types.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"

namespace wrenloft {

using platform::jsonDate;
using platform::jsonUuid;

std::u16string WrenloftHandoffSidecarFile::deviceLabel() const {
  // Blankness only decides whether the name is used; a name that passes is returned untrimmed.
  // With no display name, device name "Desk" and model "M1" give "Desk (M1)", and a blank model
  // gives just "Desk".
  if (deviceDisplayName && !platform::isBlank(*deviceDisplayName)) return *deviceDisplayName;
  if (deviceModelIdentifier && !platform::isBlank(*deviceModelIdentifier)) {
    return deviceName + u" (" + *deviceModelIdentifier + u")";
  }
  return deviceName;
}

nlohmann::json toJson(const WrenloftHandoffSidecarFile& file) {
  nlohmann::json object = {
      {"schemaVersion", file.schemaVersion},
      {"documentID", jsonUuid(file.documentID)},
      {"title", jsonText(file.title)},
      {"body", jsonText(file.body)},
      {"notes", jsonText(file.notes)},
      {"updatedAt", jsonDate(file.updatedAt)},
      {"deviceName", jsonText(file.deviceName)},
      {"deviceID", jsonUuid(file.deviceID)},
      {"revisionID", jsonUuid(file.revisionID)},
      {"bodyHash", file.bodyHash},
      {"notesHash", file.notesHash},
      {"sourceDocumentFilename", jsonText(file.sourceDocumentFilename)},
  };
  setIfPresent(object, "deviceModelIdentifier", file.deviceModelIdentifier, jsonText);
  setIfPresent(object, "deviceDisplayName", file.deviceDisplayName, jsonText);
  setIfPresent(object, "basedOnRevisionID", file.basedOnRevisionID, jsonUuid);
  // Tests whether the list is present, not how long it is: a present but empty list still gets its
  // member, while an absent one gets none.
  if (file.writingToolsFeedbackEntries) {
    object["writingToolsFeedbackEntries"] = jsonArray(*file.writingToolsFeedbackEntries);
  }
  return object;
}

template <>
WrenloftHandoffSidecarFile fromJson<WrenloftHandoffSidecarFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftHandoffSidecarFile file;
  // The version is kept as read and compared with nothing here, so a caller that must tell
  // versions apart has to look at the result.
  file.schemaVersion = object.requiredInteger("schemaVersion");
  file.documentID = object.requiredUuid("documentID");
  file.title = requiredText(object, "title");
  file.body = requiredText(object, "body");
  file.notes = requiredText(object, "notes");
  file.updatedAt = object.requiredDate("updatedAt");
  file.deviceName = requiredText(object, "deviceName");
  file.deviceID = object.requiredUuid("deviceID");
  file.deviceModelIdentifier = optionalText(object, "deviceModelIdentifier");
  file.deviceDisplayName = optionalText(object, "deviceDisplayName");
  file.revisionID = object.requiredUuid("revisionID");
  file.bodyHash = object.requiredString("bodyHash");
  file.notesHash = object.requiredString("notesHash");
  file.sourceDocumentFilename = requiredText(object, "sourceDocumentFilename");
  file.writingToolsFeedbackEntries =
      object.optionalArray("writingToolsFeedbackEntries", decodeElement<WrenloftWritingToolsFeedbackSidecarEntry>);
  file.basedOnRevisionID = object.optionalUuid("basedOnRevisionID");
  return file;
}

std::optional<std::string> handoffSidecarPath(const std::string& documentPath, const platform::FileSystem& fileSystem) {
  const std::string path = platform::standardizedPath(documentPath);
  // The package test has to come before the extension test: a package whose name carries a project
  // extension would otherwise get no sidecar path.
  if (isWrenloftPackage(path, fileSystem)) {
    return platform::appendingPathComponent(path, kPackageSidecarFileName);
  }
  if (platform::hasPathExtension(path, kProjectFileExtension) ||
      platform::hasPathExtension(path, kLegacyProjectFileExtension)) {
    return std::nullopt;
  }
  // "/docs/Essay.md" has the base name "Essay" and gives "/docs/.Essay.wrenloft-sync.json". The
  // extension plays no part in the result, so "Essay.txt" in the same folder leads to the same
  // path.
  const std::string baseName = platform::lastPathComponent(platform::deletingPathExtension(path));
  return platform::appendingPathComponent(platform::deletingLastPathComponent(path),
                                          "." + baseName + std::string(kSiblingSidecarSuffix));
}

}  // namespace wrenloft
