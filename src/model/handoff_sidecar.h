#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_file.h"
#include "model/wrenloft_json.h"

// The draft-syncing sidecar of a document package or a Markdown or text file, and the record of
// an incoming draft offered to the writer.
namespace wrenloft {

inline constexpr std::string_view kPackageSidecarFileName = "handoff-sync.json";
inline constexpr std::string_view kSiblingSidecarSuffix = ".wrenloft-sync.json";

struct WrenloftHandoffSidecarFile {
  std::int64_t schemaVersion = kCurrentSchemaVersion;
  platform::Uuid documentID;
  std::u16string title;
  std::u16string body;
  std::u16string notes;
  platform::Timestamp updatedAt;
  std::u16string deviceName;
  platform::Uuid deviceID;
  std::optional<std::u16string> deviceModelIdentifier;
  std::optional<std::u16string> deviceDisplayName;
  platform::Uuid revisionID;
  std::string bodyHash;
  std::string notesHash;
  std::u16string sourceDocumentFilename;
  std::optional<std::vector<WrenloftWritingToolsFeedbackSidecarEntry>> writingToolsFeedbackEntries;
  // The other machine's revision this draft was written on top of (the last one its writer took
  // in); the nil UUID when it took none. Absent in sidecars of writers that do not record it.
  std::optional<platform::Uuid> basedOnRevisionID;

  // The sender's name for messages and the banner: the display name as stored when it is not
  // blank; else "<deviceName> (<model>)" when the model is not blank; else the device name.
  std::u16string deviceLabel() const;

  bool operator==(const WrenloftHandoffSidecarFile&) const = default;
};

nlohmann::json toJson(const WrenloftHandoffSidecarFile& file);
template <>
WrenloftHandoffSidecarFile fromJson<WrenloftHandoffSidecarFile>(const platform::JsonValueReader& value);

// Where the sidecar of the document at `documentPath` lives (the path is standardized first):
// "handoff-sync.json" inside a package, else ".<name without extension>.wrenloft-sync.json"
// beside the file. None for a project file that is not a package: it carries its own sync data.
std::optional<std::string> handoffSidecarPath(const std::string& documentPath,
                                              const platform::FileSystem& fileSystem = platform::localFileSystem());

// An incoming draft waiting for the writer's answer.
struct WrenloftHandoffPrompt {
  WrenloftHandoffSidecarFile sidecar;
  std::string sidecarURL;  // file-system path the sidecar was read from
  bool isConflict = false;

  // The upper-case text of the sidecar's revision; prompts read from two places share it.
  std::string id() const { return sidecar.revisionID.text(); }

  bool operator==(const WrenloftHandoffPrompt&) const = default;
};

}  // namespace wrenloft
