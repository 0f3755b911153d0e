#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wrenloft::platform {

class AppPaths;

// The temporary files our writers keep beside a target while they write it, and the sweeps that
// remove those a crash or a kill left behind. Two writers name them:
//   the atomic write        ".<name>.wltmp-<12 of a-z0-9>", the name cut to 64 bytes;
//   the verified save       ".<name>.<UUID>.tmp", the name cut so the whole fits in NAME_MAX.
// A writer holds an exclusive flock on its temporary from creation until it has been renamed, so
// a sweep can tell a live writer's temporary (in this process or another) from a dead one's: a
// temporary is stale when nobody holds its lock. The verified save reads its copy back after the
// atomic write let go of it, so such a copy is stale only kVerifiedCopyStaleSeconds after its
// last change.

inline constexpr long long kVerifiedCopyStaleSeconds = 60;

// The atomic write's temporary name for `targetName` with the random `suffix`.
std::string atomicWriteTemporaryName(std::string_view targetName, std::string_view suffix);

// Twelve random characters of a-z0-9, the suffix of an atomic write's temporary.
std::string randomTemporarySuffix();

// True when `name` has the shape of a temporary of ours, whatever its target.
bool isTemporaryFileName(std::string_view name);

// True when `name` is a temporary our writers make while writing `targetName`: the atomic
// write's of the target itself or of its verified copy, or the verified copy.
bool isTemporaryFileNameOf(std::string_view name, std::string_view targetName);

// Marks a temporary just created (open with O_EXCL) as being written: takes its lock. False when
// a sweep removed it in the moment before, so the writer must create another.
bool holdTemporaryFile(int fd);

struct TemporarySweep {
  int removedFiles = 0;
  std::uint64_t removedBytes = 0;

  bool operator==(const TemporarySweep&) const = default;
};

// Removes the stale temporaries of `targetPath` beside it, before it is written again. Only
// regular files with our names, never through a symlink; one log line when any was removed.
TemporarySweep removeStaleTemporariesOf(const std::string& targetPath);

// Removes every stale temporary of ours in `folder` and, `depth` levels down, in the folders
// inside it (never entering a symlinked folder). Nothing is logged; a folder that cannot be
// read is skipped.
TemporarySweep removeStaleTemporariesIn(const std::string& folder, int depth = 0);

// The start-up sweep of the application's own folders: the configuration folder and the support
// folder with the folders two levels inside it (the window sessions keep theirs there). One log
// line when anything was removed.
TemporarySweep sweepApplicationFolders(const AppPaths& paths);

}  // namespace wrenloft::platform
