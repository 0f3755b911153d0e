/*
 * Keeps document versions as separate JSON files and handles the in-memory list that goes with
 * them. Writing, finding and deleting build the folder from the snapshot's own document id and
 * kind, so these must not change between the calls. Looking up a file tolerates renamed files, and
 * both writing and deleting rely on that lookup. Pruning changes just the list and hands back what
 * it removed, which leaves the files for deleteSnapshotFile. Reading skips what it cannot use,
 * while writeSnapshot lets errors through to its caller.
 */
#include "persistence/version_snapshots.h"

#include <algorithm>
#include <exception>
#include <set>

#include "persistence/persistence_utilities.h"
#include "persistence/sync_file_reader.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

// The names in a folder that are not hidden; none when it cannot be listed.
std::vector<std::string> visibleNames(const platform::FileSystem& fileSystem, const std::string& folder) {
  try {
    std::vector<std::string> names = fileSystem.list(folder);
    std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
    return names;
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<WrenloftDocumentSnapshot> readSnapshot(const platform::FileSystem& fileSystem, const std::string& path) {
  try {
    // The kind is checked before the read so that a folder or a pipe is not opened. The read has
    // the same size cap as the sync files, and a file beyond it counts as no snapshot.
    if (fileSystem.resolvedKind(path) != platform::FileKind::regular) return std::nullopt;
    return decodeWrenloftJSON<WrenloftDocumentSnapshot>(fileSystem.read(path, kSyncFileReadLimit));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// For example, support folder "/s" gives "/s/History", while an override of "/b" gives
// "/b/Wrenloft History". The different name tells the folder apart in a place that may hold other
// things.
std::string historyFolderPath(std::string_view supportDirectory, const std::optional<std::string>& overridePath) {
  if (overridePath && !overridePath->empty()) {
    return platform::appendingPathComponent(*overridePath, kOverrideHistoryFolderName);
  }
  return platform::appendingPathComponent(supportDirectory, kHistoryFolderName);
}

std::string snapshotKindFolder(std::string_view base, const platform::Uuid& documentID, WrenloftSnapshotKind kind) {
  return platform::appendingPathComponent(platform::appendingPathComponent(base, documentID.text()), toRaw(kind));
}

std::vector<WrenloftDocumentSnapshot> loadSnapshots(const platform::FileSystem& fileSystem, std::string_view history,
                                                    const platform::Uuid& documentID, WrenloftSnapshotKind kind) {
  const std::string folder = snapshotKindFolder(history, documentID, kind);
  std::vector<WrenloftDocumentSnapshot> snapshots;
  for (const std::string& name : visibleNames(fileSystem, folder)) {
    auto snapshot = readSnapshot(fileSystem, platform::appendingPathComponent(folder, name));
    // The folder alone is not believed: a file copied in from another document or from the other
    // kind's folder decodes well but is left out here.
    if (snapshot && snapshot->documentID == documentID && snapshot->kind == kind) {
      snapshots.push_back(std::move(*snapshot));
    }
  }
  return snapshots;
}

std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(const platform::FileSystem& fileSystem,
                                                            std::string_view history, const platform::Uuid& documentID) {
  auto snapshots = loadSnapshots(fileSystem, history, documentID, WrenloftSnapshotKind::recent);
  auto protectedSnapshots = loadSnapshots(fileSystem, history, documentID, WrenloftSnapshotKind::protected_);
  snapshots.insert(snapshots.end(), std::make_move_iterator(protectedSnapshots.begin()),
                   std::make_move_iterator(protectedSnapshots.end()));
  // The sort is stable and recent snapshots were put in first, so with equal creation times a
  // recent one comes before a protected one.
  std::stable_sort(snapshots.begin(), snapshots.end(),
                   [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
  return snapshots;
}

std::optional<std::string> snapshotFileURL(const platform::FileSystem& fileSystem,
                                           const WrenloftDocumentSnapshot& snapshot, const std::string& kindFolder) {
  const std::vector<std::string> names = visibleNames(fileSystem, kindFolder);
  const std::string idText = snapshot.id.text();
  // The name pass needs no file contents. The second pass decodes files one by one and runs only
  // when no name matches, which includes the normal case of a snapshot that has not been written
  // yet.
  for (const std::string& name : names) {
    if (name.find(idText) != std::string::npos) return platform::appendingPathComponent(kindFolder, name);
  }
  for (const std::string& name : names) {
    const std::string path = platform::appendingPathComponent(kindFolder, name);
    if (auto found = readSnapshot(fileSystem, path); found && found->id == snapshot.id) return path;
  }
  return std::nullopt;
}

void writeSnapshot(platform::FileSystem& fileSystem, const WrenloftDocumentSnapshot& snapshot, std::string_view base) {
  const std::string folder = snapshotKindFolder(base, snapshot.documentID, snapshot.kind);
  fileSystem.createPrivateDirectory(folder);
  // Makes a repeated write harmless: a snapshot that already has a file is not written again, even
  // if that file was renamed. The existing contents are left as they are.
  if (snapshotFileURL(fileSystem, snapshot, folder)) return;
  // Mode 0600 lets only the owner read and write the file, since it holds the document's text.
  fileSystem.writeAtomically(platform::appendingPathComponent(folder, snapshotFileName(snapshot)),
                             encodeWrenloftJSON(snapshot), {.mode = 0600});
}

void importSnapshotFiles(platform::FileSystem& fileSystem, const std::vector<WrenloftDocumentSnapshot>& snapshots,
                         std::string_view history) {
  for (const auto& snapshot : snapshots) {
    // The try block sits inside the loop so that one failed snapshot does not stop those after it.
    try {
      writeSnapshot(fileSystem, snapshot, history);
    } catch (const std::exception&) {
      // Imports are best effort; the snapshot is offered again by the next import.
    }
  }
}

std::optional<WrenloftDocumentSnapshot> latestSnapshot(const std::vector<WrenloftDocumentSnapshot>& snapshots,
                                                       WrenloftSnapshotKind kind) {
  const WrenloftDocumentSnapshot* latest = nullptr;
  for (const auto& snapshot : snapshots) {
    // The strict comparison keeps the first of several equal times. A pointer is held during the
    // search so that only the winner is copied.
    if (snapshot.kind == kind && (!latest || snapshot.createdAt > latest->createdAt)) latest = &snapshot;
  }
  if (!latest) return std::nullopt;
  return *latest;
}

// Picks the newest recent snapshots by time, remembers their ids and then splits the list in one
// pass. With 32 recent and 4 protected snapshots, the list ends with 34 entries and the 2 oldest
// recent ones are returned.
std::vector<WrenloftDocumentSnapshot> pruneRecentSnapshots(std::vector<WrenloftDocumentSnapshot>& snapshots) {
  // These pointers lead into `snapshots`, so they must not be used once its elements are moved
  // below; that is why the ids are copied into `kept`.
  std::vector<const WrenloftDocumentSnapshot*> recent;
  for (const auto& snapshot : snapshots) {
    if (snapshot.kind == WrenloftSnapshotKind::recent) recent.push_back(&snapshot);
  }
  // Besides skipping needless work, this guarantees that the loop filling `kept` stays within
  // `recent`.
  if (recent.size() <= kMaximumRecentSnapshots) return {};
  std::stable_sort(recent.begin(), recent.end(), [](const auto* a, const auto* b) { return a->createdAt > b->createdAt; });
  std::set<platform::Uuid> kept;
  for (std::size_t i = 0; i < kMaximumRecentSnapshots; ++i) kept.insert(recent[i]->id);

  std::vector<WrenloftDocumentSnapshot> removed;
  std::vector<WrenloftDocumentSnapshot> remaining;
  for (auto& snapshot : snapshots) {
    // Protected snapshots go to `remaining` whatever their age. Both lists follow the original
    // order, so the removed ones are not sorted by time.
    if (snapshot.kind == WrenloftSnapshotKind::recent && !kept.contains(snapshot.id)) {
      removed.push_back(std::move(snapshot));
    } else {
      remaining.push_back(std::move(snapshot));
    }
  }
  snapshots = std::move(remaining);
  return removed;
}

void deleteSnapshotFile(platform::FileSystem& fileSystem, const WrenloftDocumentSnapshot& snapshot,
                        std::string_view history) {
  const std::string folder = snapshotKindFolder(history, snapshot.documentID, snapshot.kind);
  try {
    // Uses the same lookup as writeSnapshot, so a renamed file is found and removed too.
    if (auto path = snapshotFileURL(fileSystem, snapshot, folder)) fileSystem.remove(*path);
  } catch (const std::exception&) {
    // The list no longer holds the snapshot either way.
  }
}

}  // namespace wrenloft
