#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/handoff_sidecar.h"
#include "model/project_file.h"
#include "persistence/sync_identity.h"
#include "platform/core/error.h"
#include "platform/fs/file_system.h"
#include "platform/unicode/range16.h"

// Writing a project file: the name it gets, the record written, the test for another machine's
// unseen revision on disk, and the verified atomic replacement of the file. The store's save
// command (ProjectPersistence::saveProject) is in project_file_save.cpp, above these pieces.
namespace wrenloft {

inline constexpr std::int64_t kProjectSaveConflictCode = 409;
inline constexpr std::string_view kProjectSaveConflictDescription =
    "This Wrenloft project changed on disk. Review the conflict before saving.";

// The error a save or autosave refuses with when it would overwrite another machine's revision.
platform::Error projectSaveConflictError();
bool isProjectSaveConflict(const platform::Error& error);

// The path a project is saved at: a path ending in "wrenloft" or "fernwick" (any letter case) as
// it is; any other gets its extension replaced by "wrenloft" (Draft.md → Draft.wrenloft,
// Draft → Draft.wrenloft).
std::string projectFilePathForSave(std::string_view requestedPath);

// The title a project saved at `projectPath` gets: the file name without its extension.
std::u16string projectTitle(std::string_view projectPath);

// Throws a clear error when a folder (a package) stands at `path`: a project is one file.
void refuseFolderAtProjectPath(const platform::FileSystem& fileSystem, const std::string& path);

// Writes the encoded project through a hidden temporary file beside the target
// (".<name>.<UUID>.tmp"), reads it back and decodes it, and only then replaces the target with
// the verified bytes (keeping the target's file mode). On any failure the target keeps its
// previous content and the temporary file is gone.
void writeProjectFileAtomically(platform::FileSystem& fileSystem, std::string_view bytes, const std::string& target);

// The temporary file's name for a target name, shortened to fit a file name.
std::string projectTemporaryFileName(std::string_view targetName, const platform::Uuid& id);

// The editor position a project file records: the scroll fraction as it is (0 when not a
// finite number) and the selection clamped to the body.
FernwickProjectEditorState projectEditorState(double scrollFraction, platform::Range16 selection,
                                              std::int64_t bodyLength);

// Who wrote `document` as `revisionID`, with its body and notes hashes.
FernwickProjectSyncMetadata makeProjectSyncMetadata(const WrenloftDocument& document, const SyncDevice& device,
                                                    const platform::Uuid& revisionID, platform::Timestamp updatedAt);

// The revision held by a project file, as the sidecar record the sync prompt shows.
WrenloftHandoffSidecarFile incomingDraftFromProjectFile(const FernwickProjectFile& file,
                                                        const FernwickProjectSyncMetadata& sync,
                                                        const std::string& projectPath);

// Another machine's revision on disk that this window has not dealt with while it has edits of
// its own. `incoming` is none when the file is too large to be read: it is then never
// overwritten unasked, but there is no draft to offer.
struct ProjectFileConflict {
  std::optional<WrenloftHandoffSidecarFile> incoming;

  bool operator==(const ProjectFileConflict&) const = default;
};

// The on-disk test before a project file is replaced. No conflict for: no file, a file that
// cannot be read or decoded, no sync metadata, this machine's own revision, a revision seen or
// ignored, or a window without edits since the revision it last saw (by its last-seen hashes
// against `bodyHash` and `notesHash`, the hashes of what is about to be written).
std::optional<ProjectFileConflict> detectProjectFileConflict(const platform::FileSystem& fileSystem,
                                                             const std::string& projectPath,
                                                             const platform::Uuid& deviceID,
                                                             const HandoffMemory& memory,
                                                             const std::string& bodyHash,
                                                             const std::string& notesHash);

// The status line of a project conflict: "Wrenloft project conflict from <label>.".
std::u16string projectConflictStatus(const ProjectFileConflict& conflict);

}  // namespace wrenloft
