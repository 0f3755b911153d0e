#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_file.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_system.h"

// The writer's local log of review-tool failures ("WritingToolsFeedback.md" in the support
// folder): a header, then Markdown entries separated by "\n---\n". Project files and sidecars
// carry its entries, and reading them merges the entries this log lacks.
namespace wrenloft {

inline constexpr std::string_view kWritingToolsFeedbackLogFileName = "WritingToolsFeedback.md";
// Separates the entries of the log; every entry's markdown starts with it.
inline constexpr std::u16string_view kFeedbackEntrySeparator = u"\n---\n";

std::string writingToolsFeedbackLogPath(std::string_view supportDirectory);

// "Missed Issue", "False Alarm", "Bad Fix": the heading of an entry of that kind.
std::u16string_view writingToolsFeedbackKindTitle(WritingToolsFeedbackKind kind);

// What an entry takes when its own lines leave a value out: this machine's identity and the
// title of the document in hand.
struct FeedbackEntryFallbacks {
  platform::Uuid deviceID;
  std::u16string deviceName;
  std::u16string documentTitle;
};

// One part of the log (the text between two separators) as an entry; none without a
// "Feedback ID:" line holding a UUID.
std::optional<WrenloftWritingToolsFeedbackSidecarEntry> parseWritingToolsFeedbackEntry(
    std::u16string_view part, const FeedbackEntryFallbacks& fallbacks);

// Every entry of the log's text, in file order; parts that are no entry are skipped.
std::vector<WrenloftWritingToolsFeedbackSidecarEntry> parseWritingToolsFeedbackLog(
    std::u16string_view text, const FeedbackEntryFallbacks& fallbacks);

// True when the entry's markdown is one single entry of the log's form that parses back as
// exactly this entry; anything else could split into other entries or change the log.
bool isSelfConsistentFeedbackEntry(const WrenloftWritingToolsFeedbackSidecarEntry& entry,
                                   const FeedbackEntryFallbacks& fallbacks);

// The log file of one support folder. All calls come on the main thread.
class WritingToolsFeedbackLog {
 public:
  // The most of the log that is read into memory.
  static constexpr std::uint64_t kReadLimit = 256ull * 1024 * 1024;

  WritingToolsFeedbackLog(platform::FileSystem& fileSystem, std::string supportDirectory);

  const std::string& path() const { return path_; }

  // The log's entries in file order; empty when the log is missing, unreadable or not UTF-8.
  std::vector<WrenloftWritingToolsFeedbackSidecarEntry> localEntries(const FeedbackEntryFallbacks& fallbacks) const;

  // Appends the given entries whose id the log does not hold yet, in the given order, and
  // returns how many it appended. A missing log is first created with its header. Nothing is
  // appended to a log that cannot be read or is not UTF-8 (its entries could not be told apart,
  // so every entry would be appended again at each merge), and an entry is appended only when
  // its markdown parses back as exactly that entry. Failures go to the system log; never throws.
  int merge(const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries,
            const FeedbackEntryFallbacks& fallbacks);

  // Creates the log with its header when missing; a failure is ignored.
  void createIfMissing();

  // Creates the log with its header when missing, or throws what failed. The header is only
  // ever written into a new file: a log another process created (and maybe appended to) in the
  // meantime is kept as it is.
  void createWithHeaderIfMissing();

  // Appends one entry's text (creating the log with its header first) in one append, so entries
  // that other processes append at the same time stay whole. Throws what failed.
  void appendEntry(std::u16string_view markdown);

 private:
  platform::FileSystem& fileSystem_;
  std::string path_;
};

}  // namespace wrenloft
