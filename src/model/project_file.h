#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor_position.h"
#include "model/wrenloft_document.h"
#include "model/wrenloft_json.h"
#include "model/writing_review_types.h"
#include "platform/fs/file_system.h"

// The project file ("wrenloft", older "fernwick"): one JSON `FernwickProjectFile`; and the
// "document.json" (`WrenloftProjectFile`) of the older document package.
namespace wrenloft {

inline constexpr std::string_view kProjectFileExtension = "wrenloft";
inline constexpr std::string_view kLegacyProjectFileExtension = "fernwick";
inline constexpr std::string_view kPackageDocumentFileName = "document.json";
// What the application writes as "schemaVersion" into project files and sidecars.
inline constexpr std::int64_t kCurrentSchemaVersion = 1;

// The editor's position when the project was written. Decoding never clamps.
using FernwickProjectEditorState = EditorPosition;

// Who wrote this revision and what it contained. Hashes are 64 lower-case hex digits of the
// SHA-256 of the text's UTF-8 bytes.
struct FernwickProjectSyncMetadata {
  platform::Timestamp updatedAt;
  std::u16string deviceName;
  platform::Uuid deviceID;
  std::optional<std::u16string> deviceModelIdentifier;
  std::optional<std::u16string> deviceDisplayName;
  platform::Uuid revisionID;
  std::string bodyHash;
  std::string notesHash;

  bool operator==(const FernwickProjectSyncMetadata&) const = default;
};

// One piece of writing-tools feedback as kept in the local feedback log.
struct WrenloftWritingToolsFeedbackSidecarEntry {
  platform::Uuid id;
  platform::Timestamp capturedAt;
  WritingToolsFeedbackKind kind = WritingToolsFeedbackKind::missedIssue;
  std::u16string deviceName;
  platform::Uuid deviceID;
  std::u16string documentTitle;
  std::u16string markdown;

  bool operator==(const WrenloftWritingToolsFeedbackSidecarEntry&) const = default;
};

// The top-level object of a project file.
struct FernwickProjectFile {
  std::int64_t schemaVersion = kCurrentSchemaVersion;
  WrenloftDocument document;
  std::optional<FernwickProjectEditorState> editorState;
  std::optional<FernwickProjectSyncMetadata> sync;
  // None and empty both mean a project without feedback entries.
  std::optional<std::vector<WrenloftWritingToolsFeedbackSidecarEntry>> writingToolsFeedbackEntries;

  bool operator==(const FernwickProjectFile&) const = default;
};

// The "document.json" of an older package; opened, never written by the application.
struct WrenloftProjectFile {
  WrenloftDocument document;
  std::vector<WrenloftDocumentSnapshot> snapshots;

  bool operator==(const WrenloftProjectFile&) const = default;
};

nlohmann::json toJson(const FernwickProjectEditorState& state);
template <>
FernwickProjectEditorState fromJson<FernwickProjectEditorState>(const platform::JsonValueReader& value);
nlohmann::json toJson(const FernwickProjectSyncMetadata& sync);
template <>
FernwickProjectSyncMetadata fromJson<FernwickProjectSyncMetadata>(const platform::JsonValueReader& value);
nlohmann::json toJson(const WrenloftWritingToolsFeedbackSidecarEntry& entry);
template <>
WrenloftWritingToolsFeedbackSidecarEntry fromJson<WrenloftWritingToolsFeedbackSidecarEntry>(
    const platform::JsonValueReader& value);
nlohmann::json toJson(const FernwickProjectFile& file);
template <>
FernwickProjectFile fromJson<FernwickProjectFile>(const platform::JsonValueReader& value);
nlohmann::json toJson(const WrenloftProjectFile& file);
template <>
WrenloftProjectFile fromJson<WrenloftProjectFile>(const platform::JsonValueReader& value);

// The most a saved document is read into memory for session recovery.
inline constexpr std::uint64_t kSavedDocumentReadLimit = 512ull * 1024 * 1024;

// The body text of the document saved at `path`, for refilling a restored session whose body is
// blank: a project file's body (none when it is blank), else the file's whole UTF-8 text (none
// when blank or not UTF-8). A project file that does not decode is read as plain text. Never
// throws; an unreadable path gives none.
std::optional<std::u16string> savedDocumentBodyText(std::string_view path,
                                                    const platform::FileSystem& fileSystem = platform::localFileSystem());

}  // namespace wrenloft
