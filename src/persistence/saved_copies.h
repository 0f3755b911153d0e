#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_file.h"
#include "model/wrenloft_document.h"
#include "platform/format/timestamp.h"
#include "platform/fs/file_system.h"
#include "store/fernwick_saved_copy_summary.h"

// Saved copies: before a project file is replaced, the previous file may be kept byte for byte in
// "SavedCopies/<key>/" of the support folder, where a retention rule keeps the folder small
// (always the two newest and the biggest regular copies, at most ten of them, and every
// meaningful copy taken before a save that cut most of the text).
namespace wrenloft {

inline constexpr std::string_view kSavedCopiesFolderName = "SavedCopies";
inline constexpr std::string_view kSharpShrinkSuffix = "-sharp";
// A copy of a previous file that was not a readable project; never listed or pruned.
inline constexpr std::string_view kDamagedCopySuffix = "-damaged";
inline constexpr int kMaximumKeptRegularCopies = 10;
inline constexpr double kRegularCopyIntervalSeconds = 3600;

// The folder name of a project: the SHA-256 hex of its standardized path, so a moved or renamed
// project starts a folder of its own.
std::string savedCopiesFolderKey(std::string_view projectPath);
// "<support>/SavedCopies/<key>".
std::string savedCopiesDirectory(std::string_view supportDirectory, std::string_view projectPath);

// "<milliseconds since 1970>-<UUID>[-sharp].wrenloft".
std::string savedCopyFileName(platform::Timestamp time, const platform::Uuid& id, bool sharpShrink);

// One copy as the retention rule sees it.
struct SavedCopyRetentionCandidate {
  FernwickSavedCopySummary summary;
  std::int64_t signalWordCount = 0;
  std::int64_t signalCharacterCount = 0;
  bool isMeaningfulEnough = false;
  // Meaningful, with over 4 words or at least 160 signal characters.
  bool isUseful = false;

  bool operator==(const SavedCopyRetentionCandidate&) const = default;
};

// The copy in `folder` named `fileName`, or none when it is no readable project copy (another
// extension, unreadable, not a project). Its creation time is the one its name records (the
// moment it was written, on the application's clock), else the file's own times, else the
// times the project holds.
std::optional<SavedCopyRetentionCandidate> makeSavedCopyRetentionCandidate(const platform::FileSystem& fileSystem,
                                                                           const std::string& folder,
                                                                           const std::string& fileName);

// Every copy in the folder, newest first (equal times by file name). A missing folder gives an
// empty list; a folder that cannot be listed throws. Hidden files are skipped.
std::vector<SavedCopyRetentionCandidate> savedCopyRetentionCandidates(const platform::FileSystem& fileSystem,
                                                                      const std::string& folder);

// The meaningful copies, newest first, for the saved-copies sheet.
std::vector<FernwickSavedCopySummary> savedCopySummaries(const platform::FileSystem& fileSystem,
                                                         const std::string& folder);

// Whether a save from `previous` to `next` keeps a copy: a sharp shrink or a significant growth
// always does; otherwise only when the newest useful regular copy is an hour old (or there is
// none). Throws when the folder cannot be listed.
bool shouldWriteSavedCopy(const platform::FileSystem& fileSystem, const WrenloftDocument& previous,
                          const WrenloftDocument& next, const std::string& folder, bool sharpShrink,
                          platform::Timestamp now);

// Deletes the copies the retention rule does not keep; failed deletions are ignored. Files that
// are no copies are never touched. Throws when the folder cannot be listed.
void pruneSavedCopies(platform::FileSystem& fileSystem, const std::string& folder);

// Keeps a copy of the project file at `projectPath` before `next` replaces it, when the rules
// ask for one, then prunes. A previous file that cannot be read is not copied, and one that is
// not a project is kept as raw bytes ("-damaged"), so a damaged project can always be saved
// over. Throws when a folder stands at the path, or when the folder or the copy cannot be
// written (the caller then leaves the project file alone).
void writeSavedCopyIfNeeded(platform::FileSystem& fileSystem, platform::Timestamp now,
                            const std::string& projectPath, const WrenloftDocument& next, const std::string& folder);

// Keeps `current`, the project as the editor holds it, before a restore puts `replacement` in its
// place, so the writer can always go back to it. It is kept as a safety copy (named as the copy
// before a sharp shrink is): the sheet marks it so, and the retention rule never deletes it. A
// text that is not meaningful, or that the restore would not change, is not kept. Returns the
// copy's file name, or none; throws when the folder or the copy cannot be written.
std::optional<std::string> keepEditorTextBeforeRestore(platform::FileSystem& fileSystem, platform::Timestamp now,
                                                       const FernwickProjectFile& current,
                                                       const WrenloftDocument& replacement,
                                                       const std::string& folder);

}  // namespace wrenloft
