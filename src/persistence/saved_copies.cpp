/*
 * Decides whether the project file about to be replaced deserves a saved copy, writes that copy,
 * and thins out the folder afterwards. Listing decodes each copy in full and measures its text;
 * the sheet's summaries, the hourly test and pruning all work from that newest-first list. No
 * index is stored: a copy's time and its sharp mark live in its file name, so the code that builds
 * names and the code that parses them must change together. A save runs in a fixed order: read the
 * old file, compare, decide, write the copy, prune.
 */
#include "persistence/saved_copies.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <set>

#include "model/project_file.h"
#include "persistence/content_hash.h"
#include "persistence/project_file_save.h"
#include "persistence/saved_copy_content.h"
#include "persistence/sync_file_reader.h"
#include "platform/core/error.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

// Cuts off anything below a millisecond, so copies made within the same millisecond read back with
// equal times and are ordered by file name.
std::int64_t millisecondsSince1970(platform::Timestamp time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The moment a copy's name records: the decimal milliseconds before its first "-".
std::optional<platform::Timestamp> nameTimestamp(std::string_view fileName) {
  const std::size_t dash = fileName.find('-');
  // At most 18 digits may precede the dash: the largest such number, just under 10^18, fits in 64
  // bits, so the sum below cannot overflow. A name starting with "-" or holding no dash records no
  // time.
  if (dash == 0 || dash == std::string_view::npos || dash > 18) return std::nullopt;
  std::int64_t milliseconds = 0;
  for (char c : fileName.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    milliseconds = milliseconds * 10 + (c - '0');
  }
  return platform::Timestamp(std::chrono::milliseconds(milliseconds));
}

// Copies with the legacy extension are still listed and pruned, though new ones are written with
// the current extension only.
bool hasCopyExtension(std::string_view fileName) {
  return platform::hasPathExtension(fileName, kProjectFileExtension) ||
         platform::hasPathExtension(fileName, kLegacyProjectFileExtension);
}

// The folder is made here, at the first write, because listing treats a missing folder as an empty
// one.
void writeCopy(platform::FileSystem& fileSystem, const std::string& folder, const std::string& name,
               std::string_view bytes) {
  fileSystem.createPrivateDirectory(folder);
  fileSystem.writeAtomically(platform::appendingPathComponent(folder, name), bytes, {.mode = 0600});
}

}  // namespace

// Standardizing first lets different spellings of one path share a folder, and the hash turns a
// path of any length into a single folder name without separators.
std::string savedCopiesFolderKey(std::string_view projectPath) {
  return platform::sha256Hex(std::string_view(platform::standardizedPath(projectPath)));
}

std::string savedCopiesDirectory(std::string_view supportDirectory, std::string_view projectPath) {
  return platform::appendingPathComponent(platform::appendingPathComponent(supportDirectory, kSavedCopiesFolderName),
                                          savedCopiesFolderKey(projectPath));
}

// The time must come first, where nameTimestamp looks for it, and the suffix before the extension,
// where the sharp test looks: "1700000000123-<UUID>-sharp.wrenloft". The UUID keeps two copies of
// the same millisecond apart.
std::string savedCopyFileName(platform::Timestamp time, const platform::Uuid& id, bool sharpShrink) {
  return std::to_string(millisecondsSince1970(time)) + "-" + id.text() +
         (sharpShrink ? std::string(kSharpShrinkSuffix) : std::string()) + "." + std::string(kProjectFileExtension);
}

std::optional<SavedCopyRetentionCandidate> makeSavedCopyRetentionCandidate(const platform::FileSystem& fileSystem,
                                                                           const std::string& folder,
                                                                           const std::string& fileName) {
  if (!hasCopyExtension(fileName)) return std::nullopt;
  const std::string path = platform::appendingPathComponent(folder, fileName);
  auto read = readProjectFileForSync(fileSystem, path);
  if (!read.decoded()) return std::nullopt;
  const FernwickProjectFile& file = *read.record;
  const WrenloftDocument& document = file.document;

  SavedCopyRetentionCandidate candidate;
  candidate.summary.id = fileName;
  candidate.summary.url = path;
  // The name is preferred because a file's creation time can change when its folder is copied or
  // restored from a backup.
  if (auto stamped = nameTimestamp(fileName)) {
    candidate.summary.createdAt = *stamped;
  } else {
    try {
      candidate.summary.createdAt = platform::Timestamp(std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::nanoseconds(fileSystem.creationTime(path))));
    } catch (const std::exception&) {
      // Last resort when the file system gives no creation time: the stamp of the sync record if
      // there is one, else the document's own.
      candidate.summary.createdAt = file.sync ? file.sync->updatedAt : document.updatedAt;
    }
  }
  candidate.summary.title = document.title;
  candidate.summary.wordCount = wordCount(document.body);
  candidate.summary.previewText = savedCopyPreviewText(document.body);
  candidate.summary.isSharpShrink = platform::deletingPathExtension(fileName).find(kSharpShrinkSuffix) != std::string::npos;
  candidate.signalWordCount = documentWordCount(document);
  candidate.signalCharacterCount = savedCopySignalCharacterCount(document);
  candidate.isMeaningfulEnough = isMeaningfulSavedCopyContent(document);
  // Two short words of 20 characters in all are meaningful but not useful: such a copy is listed,
  // yet it does not hold back the next hourly copy. Five words are enough, and so are three words
  // with 160 characters.
  candidate.isUseful =
      candidate.isMeaningfulEnough && (candidate.signalWordCount > 4 || candidate.signalCharacterCount >= 160);
  return candidate;
}

std::vector<SavedCopyRetentionCandidate> savedCopyRetentionCandidates(const platform::FileSystem& fileSystem,
                                                                      const std::string& folder) {
  if (!fileSystem.isDirectory(folder)) return {};
  std::vector<SavedCopyRetentionCandidate> candidates;
  for (const std::string& name : fileSystem.list(folder)) {
    if (name.starts_with('.')) continue;
    if (auto candidate = makeSavedCopyRetentionCandidate(fileSystem, folder, name)) {
      candidates.push_back(std::move(*candidate));
    }
  }
  // Newest first is a rule the callers rely on: shouldWriteSavedCopy stops at the first match, and
  // pruneSavedCopies takes the front entries as the newest. The name breaks ties so that the order
  // does not depend on the listing.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    if (a.summary.createdAt != b.summary.createdAt) return a.summary.createdAt > b.summary.createdAt;
    return a.summary.id < b.summary.id;
  });
  return candidates;
}

std::vector<FernwickSavedCopySummary> savedCopySummaries(const platform::FileSystem& fileSystem,
                                                         const std::string& folder) {
  std::vector<FernwickSavedCopySummary> summaries;
  for (auto& candidate : savedCopyRetentionCandidates(fileSystem, folder)) {
    if (candidate.isMeaningfulEnough) summaries.push_back(std::move(candidate.summary));
  }
  return summaries;
}

bool shouldWriteSavedCopy(const platform::FileSystem& fileSystem, const WrenloftDocument& previous,
                          const WrenloftDocument& next, const std::string& folder, bool sharpShrink,
                          platform::Timestamp now) {
  // The two tests that need only the documents come first, since the third reads and decodes every
  // copy in the folder.
  if (sharpShrink) return true;
  if (savedCopyIsSignificantGrowth(previous, next)) return true;
  for (const auto& candidate : savedCopyRetentionCandidates(fileSystem, folder)) {
    // Sharp copies and those with too little text are passed over, so they do not restart the
    // hour. With the newest useful regular copy from 10:00, a save at 10:59 keeps none and one at
    // 11:00 does.
    if (candidate.summary.isSharpShrink || !candidate.isUseful) continue;
    // The newest useful regular copy decides.
    return now - candidate.summary.createdAt >= std::chrono::seconds(static_cast<int>(kRegularCopyIntervalSeconds));
  }
  return true;
}

void pruneSavedCopies(platform::FileSystem& fileSystem, const std::string& folder) {
  const auto candidates = savedCopyRetentionCandidates(fileSystem, folder);
  std::vector<const SavedCopyRetentionCandidate*> regular;
  std::vector<const SavedCopyRetentionCandidate*> sharp;
  for (const auto& candidate : candidates) {
    // Copies without meaningful text join neither list, so they are never put in the keep set and
    // the last loop deletes them.
    if (!candidate.isMeaningfulEnough) continue;
    (candidate.summary.isSharpShrink ? sharp : regular).push_back(&candidate);
  }

  std::set<std::string> keep;
  // Once ten names are in, further ones are turned away, so the order of the calls below sets the
  // priority. With 14 useful regular copies whose biggest is the 12th newest, copies 1, 2 and 12
  // go in first, then 3 to 9; copies 10, 11, 13 and 14 are deleted.
  const auto add = [&](const SavedCopyRetentionCandidate& candidate) {
    if (keep.size() < static_cast<std::size_t>(kMaximumKeptRegularCopies) || keep.contains(candidate.summary.id)) {
      keep.insert(candidate.summary.id);
    }
  };
  for (std::size_t i = 0; i < std::min<std::size_t>(2, regular.size()); ++i) add(*regular[i]);
  if (!regular.empty()) {
    const SavedCopyRetentionCandidate* biggest = regular.front();
    for (const auto* candidate : regular) {
      // Words decide and characters break the tie. Both comparisons are strict, so among equals
      // the newest copy, which comes first, stays the biggest.
      if (candidate->signalWordCount > biggest->signalWordCount ||
          (candidate->signalWordCount == biggest->signalWordCount &&
           candidate->signalCharacterCount > biggest->signalCharacterCount)) {
        biggest = candidate;
      }
    }
    add(*biggest);
  }
  for (const auto* candidate : regular) {
    if (candidate->isUseful) add(*candidate);
  }
  // Inserted directly instead of through `add`, so the limit of ten does not apply to sharp
  // copies; they must also come last, or they would use up places meant for regular ones.
  for (const auto* candidate : sharp) keep.insert(candidate->summary.id);

  for (const auto& candidate : candidates) {
    if (keep.contains(candidate.summary.id)) continue;
    try {
      fileSystem.remove(candidate.summary.url);
    } catch (const std::exception&) {
      // The copy stays until the next prune.
    }
  }
}

void writeSavedCopyIfNeeded(platform::FileSystem& fileSystem, platform::Timestamp now,
                            const std::string& projectPath, const WrenloftDocument& next, const std::string& folder) {
  if (fileSystem.kind(projectPath) == platform::FileKind::none) return;
  refuseFolderAtProjectPath(fileSystem, projectPath);

  auto read = readProjectFileForSync(fileSystem, projectPath);
  switch (read.status) {
    case SyncFileStatus::absent:
    case SyncFileStatus::unreadable:
      // Nothing to keep that could be read; the save may still replace it.
      return;
    // Unlike an unreadable file, this one stops the save by throwing, since its content would
    // otherwise be lost without a copy.
    case SyncFileStatus::tooLarge:
      throw platform::Error(platform::ErrorDomain::projectSave, EFBIG,
                            "The project on disk is too large to keep a saved copy of it; it was not replaced.");
    // The raw bytes are kept without any test of content or interval, as there is no document to
    // measure. No pruning follows.
    case SyncFileStatus::undecodable:
      writeCopy(fileSystem, folder,
                std::to_string(millisecondsSince1970(now)) + "-" + platform::Uuid::random().text() +
                    std::string(kDamagedCopySuffix) + "." + std::string(kProjectFileExtension),
                *read.bytes);
      return;
    case SyncFileStatus::decoded:
      break;
  }

  const WrenloftDocument& previous = read.record->document;
  // Only body, notes and title count as a change; a save that differs just in its time stamps
  // makes no copy.
  if (previous.body == next.body && previous.notes == next.notes && previous.title == next.title) return;
  if (!isMeaningfulSavedCopyContent(previous)) return;
  const bool sharp = savedCopyIsSharpShrink(previous, next);
  if (!shouldWriteSavedCopy(fileSystem, previous, next, folder, sharp, now)) return;
  // The copy is written before pruning, so a failed write throws while the older copies are all
  // still there, and the new copy is already counted among the newest.
  writeCopy(fileSystem, folder, savedCopyFileName(now, platform::Uuid::random(), sharp), *read.bytes);
  pruneSavedCopies(fileSystem, folder);
}

std::optional<std::string> keepEditorTextBeforeRestore(platform::FileSystem& fileSystem, platform::Timestamp now,
                                                       const FernwickProjectFile& current,
                                                       const WrenloftDocument& replacement,
                                                       const std::string& folder) {
  const WrenloftDocument& document = current.document;
  if (document.body == replacement.body && document.notes == replacement.notes && document.title == replacement.title) {
    return std::nullopt;
  }
  if (!isMeaningfulSavedCopyContent(document)) return std::nullopt;
  // Passing true gives the name the sharp suffix whatever the word counts are, which exempts this
  // copy from the limit of ten.
  const std::string name = savedCopyFileName(now, platform::Uuid::random(), true);
  // Encoded from memory, because the editor may hold text that the file on disk does not have yet.
  writeCopy(fileSystem, folder, name, encodeWrenloftJSON(current));
  return name;
}

}  // namespace wrenloft
