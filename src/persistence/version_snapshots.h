#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/wrenloft_document.h"
#include "platform/fs/file_system.h"

// Version snapshots on disk: one JSON file per snapshot in
// "<history>/<document id>/<recent|protected>/<milliseconds>-<snapshot id>.json". Recent
// snapshots are pruned to the newest 30; protected ones are never pruned. A file counts as a
// snapshot when it decodes as one, whatever its name.
namespace wrenloft {

inline constexpr std::string_view kHistoryFolderName = "History";
inline constexpr std::string_view kOverrideHistoryFolderName = "Wrenloft History";
inline constexpr std::size_t kMaximumRecentSnapshots = 30;

// "Wrenloft History" inside the override folder when one is set (and not empty), else "History"
// in the support folder.
std::string historyFolderPath(std::string_view supportDirectory, const std::optional<std::string>& overridePath);

// "<base>/<document id>/<kind>".
std::string snapshotKindFolder(std::string_view base, const platform::Uuid& documentID, WrenloftSnapshotKind kind);

// The snapshots of one kind of a document, in listing order; unreadable files are skipped and a
// folder that cannot be listed gives none.
std::vector<WrenloftDocumentSnapshot> loadSnapshots(const platform::FileSystem& fileSystem, std::string_view history,
                                                    const platform::Uuid& documentID, WrenloftSnapshotKind kind);

// Both kinds, newest first.
std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(const platform::FileSystem& fileSystem,
                                                            std::string_view history, const platform::Uuid& documentID);

// The file in `kindFolder` that already holds the snapshot: by its id in a file name first, then
// by decoding the files.
std::optional<std::string> snapshotFileURL(const platform::FileSystem& fileSystem,
                                           const WrenloftDocumentSnapshot& snapshot, const std::string& kindFolder);

// Writes the snapshot's file under `base` unless a file for it exists; throws the file system's
// error.
void writeSnapshot(platform::FileSystem& fileSystem, const WrenloftDocumentSnapshot& snapshot, std::string_view base);

// Writes each snapshot that has no file yet, ignoring failures.
void importSnapshotFiles(platform::FileSystem& fileSystem, const std::vector<WrenloftDocumentSnapshot>& snapshots,
                         std::string_view history);

// The snapshot of the kind with the latest creation time (the earlier in the list on a tie).
std::optional<WrenloftDocumentSnapshot> latestSnapshot(const std::vector<WrenloftDocumentSnapshot>& snapshots,
                                                       WrenloftSnapshotKind kind);

// Keeps the newest kMaximumRecentSnapshots recent snapshots in the list (others keep their
// order) and returns the ones removed.
std::vector<WrenloftDocumentSnapshot> pruneRecentSnapshots(std::vector<WrenloftDocumentSnapshot>& snapshots);

// Removes the snapshot's file; a missing file or a failed removal is ignored.
void deleteSnapshotFile(platform::FileSystem& fileSystem, const WrenloftDocumentSnapshot& snapshot,
                        std::string_view history);

}  // namespace wrenloft
