#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/project_file.h"
#include "persistence/project_file_save.h"
#include "persistence/sync_identity.h"
#include "platform/format/timestamp.h"
#include "platform/fs/file_system.h"

// The project autosave's values: what is captured on the main thread, what the utility queue
// writes from it, and what comes back.
namespace wrenloft {

// Everything one autosave writes, taken on the main thread.
struct FernwickProjectAutosaveSnapshot {
  std::int64_t generation = 0;
  std::string projectURL;
  // The current document with the editor body folded in, titled after the project file.
  WrenloftDocument document;
  FernwickProjectEditorState editorState;
  SyncDevice device;
  platform::Uuid revisionID;
  std::vector<WrenloftWritingToolsFeedbackSidecarEntry> feedbackEntries;
  std::string savedCopiesDirectory;
  // The window's sync memory, ignored revisions included.
  HandoffMemory memory;

  bool operator==(const FernwickProjectAutosaveSnapshot&) const = default;
};

// The project on disk holds another machine's revision this window has not dealt with.
struct FernwickProjectAutosaveConflict {
  ProjectFileConflict conflict;

  bool operator==(const FernwickProjectAutosaveConflict&) const = default;
};

// A failure to keep the saved copy, encode, write, verify or replace the file.
struct ProjectAutosaveFailure {
  std::string description;

  bool operator==(const ProjectAutosaveFailure&) const = default;
};

using ProjectAutosaveResult =
    std::variant<FernwickProjectFile, FernwickProjectAutosaveConflict, ProjectAutosaveFailure>;

// The conflict test of a project write with the snapshot's memory and document.
std::optional<FernwickProjectAutosaveConflict> detectProjectAutosaveConflict(
    const platform::FileSystem& fileSystem, const FernwickProjectAutosaveSnapshot& snapshot);

// The record to write, stamped `writtenAt`.
FernwickProjectFile projectFileFromAutosaveSnapshot(const FernwickProjectAutosaveSnapshot& snapshot,
                                                    platform::Timestamp writtenAt);

// Tests for a conflict, keeps a saved copy and writes the file; runs on any thread, touching
// only the snapshot and files. Never throws.
ProjectAutosaveResult writeProjectAutosave(platform::FileSystem& fileSystem,
                                           const FernwickProjectAutosaveSnapshot& snapshot,
                                           platform::Timestamp writtenAt);

}  // namespace wrenloft
