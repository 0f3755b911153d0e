#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/raw_value.h"
#include "model/wrenloft_document.h"
#include "model/wrenloft_json.h"

// The two files of a window session's folder: "autosave.json" (the whole local state) and
// "draft-autosave.json" (the staged draft), and the outline-reference records the local state keeps.
namespace wrenloft {

inline constexpr std::string_view kLocalStateFileName = "autosave.json";
inline constexpr std::string_view kDraftStateFileName = "draft-autosave.json";

// How an outline reference is shown.
enum class OutlineReferenceKind { markdown, pdf };
inline constexpr RawValueTable<OutlineReferenceKind, 2> kOutlineReferenceKindRaw{{"markdown", "pdf"}};
constexpr std::string_view toRaw(OutlineReferenceKind v) { return kOutlineReferenceKindRaw.toRaw(v); }
constexpr std::optional<OutlineReferenceKind> outlineReferenceKindFromRaw(std::string_view raw) {
  return kOutlineReferenceKindRaw.fromRaw(raw);
}

// The second document shown read-only beside the editor.
struct OutlineReference {
  std::string url;  // file-system path of the reference file
  OutlineReferenceKind kind = OutlineReferenceKind::markdown;
  std::u16string title;                   // the file's name without its extension
  std::optional<std::u16string> markdown;  // the file's text, for the kind `markdown` only

  bool operator==(const OutlineReference&) const = default;
};

// "autosave.json": the session's document with the editor's body folded in, where it is saved,
// the editor position, the open outline reference and what draft syncing has seen.
struct WrenloftLocalStateFile {
  WrenloftDocument document;
  std::optional<std::string> documentURLPath;
  // Written empty (snapshots live in their own files); an older file's snapshots are still read.
  std::vector<WrenloftDocumentSnapshot> snapshots;
  std::optional<double> editorScrollFraction;
  std::optional<std::int64_t> editorSelectionLocation;
  std::optional<std::int64_t> editorSelectionLength;
  std::optional<std::string> outlineReferenceURLPath;
  // Kept as text: any text decodes, and only an exact raw value restores a reference.
  std::optional<std::string> outlineReferenceKindRawValue;
  // Revision identifiers and hashes are plain texts here; see the accessors below.
  std::optional<std::string> handoffLastSeenRevisionID;
  std::optional<std::string> handoffLastSeenBodyHash;
  std::optional<std::string> handoffLastSeenNotesHash;
  std::optional<std::vector<std::string>> handoffIgnoredRevisionIDs;

  // The last-seen revision as a UUID; none when absent or not a UUID.
  std::optional<platform::Uuid> lastSeenRevision() const;
  // The ignored revisions that are UUIDs, in stored order; a missing list is empty.
  std::vector<platform::Uuid> ignoredRevisions() const;
  // The outline reference path and kind to restore: only when both are present and the kind text
  // is exactly a raw value.
  std::optional<std::pair<std::string, OutlineReferenceKind>> restorableOutlineReference() const;

  bool operator==(const WrenloftLocalStateFile&) const = default;
};

// "draft-autosave.json": the document with editor text not yet committed to it.
struct WrenloftDraftStateFile {
  WrenloftDocument document;
  std::optional<std::string> documentURLPath;
  std::optional<double> editorScrollFraction;
  std::optional<std::int64_t> editorSelectionLocation;
  std::optional<std::int64_t> editorSelectionLength;

  bool operator==(const WrenloftDraftStateFile&) const = default;
};

nlohmann::json toJson(const WrenloftLocalStateFile& file);
template <>
WrenloftLocalStateFile fromJson<WrenloftLocalStateFile>(const platform::JsonValueReader& value);

nlohmann::json toJson(const WrenloftDraftStateFile& file);
template <>
WrenloftDraftStateFile fromJson<WrenloftDraftStateFile>(const platform::JsonValueReader& value);

}  // namespace wrenloft
