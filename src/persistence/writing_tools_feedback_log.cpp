/*
 * Reads and extends a Markdown log of feedback entries kept in the support folder. The text is cut
 * at a separator, and each piece with a valid feedback ID becomes an entry whose missing fields
 * come from the caller's fallbacks. Captures are appended as they come, while merge() first parses
 * the log and adds only entries whose ID it does not hold and whose Markdown parses back to the
 * same fields. Both create the file with its header first when it is missing. Merging and reading
 * absorb file errors, whereas appendEntry() passes them on.
 */
#include "persistence/writing_tools_feedback_log.h"

#include <exception>
#include <set>
#include <cerrno>

#include "persistence/persistence_utilities.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/format/timestamp.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::string_view kMergeFailedLogPrefix = "Wrenloft feedback merge failed: ";
constexpr std::u16string_view kFeedbackIDLabel = u"Feedback ID:";
constexpr std::u16string_view kHeadingLabel = u"## ";
constexpr std::u16string_view kDeviceIDLabel = u"Source device ID:";
// The colon keeps this label from matching a "Source device ID:" line.
constexpr std::u16string_view kDeviceNameLabel = u"Source device:";
constexpr std::u16string_view kDocumentLabel = u"Document:";
constexpr std::u16string_view kCapturedISOLabel = u"Captured ISO:";

// 0001-01-01T00:00:00Z: the capture time of an entry that does not say when it was captured.
constexpr platform::Timestamp kUnknownCaptureTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

// The value after `label` on the first line that starts with it (ignoring blanks and tabs
// before it), trimmed; none when no line does.
std::optional<std::u16string> labelValue(std::u16string_view part, std::u16string_view label) {
  const auto line = firstLineWithPrefix(part, label);
  if (!line) return std::nullopt;
  // The label must sit at position 0 before it is cut off, so leading blanks go first: "
  // Document: Draft " gives "Draft". A label with nothing after it gives an empty string, not
  // none, and callers check for both.
  const std::u16string_view content = platform::trimmedWhitespace(*line);
  return std::u16string(platform::trimmedWhitespaceAndNewlines(content.substr(label.size())));
}

// The separators themselves are dropped, so two of them give three parts, and a text without one
// comes back whole. The parts are views into `text`, which must outlive them.
std::vector<std::u16string_view> splitAtSeparators(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(kFeedbackEntrySeparator, start);
    if (found == std::u16string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, found - start));
    start = found + kFeedbackEntrySeparator.size();
  }
}

}  // namespace

std::string writingToolsFeedbackLogPath(std::string_view supportDirectory) {
  return platform::appendingPathComponent(supportDirectory, kWritingToolsFeedbackLogFileName);
}

// The parser compares headings with these titles, so after a change here, entries already logged
// under an old title would read as missedIssue. The last return covers a value outside the
// enumerators.
std::u16string_view writingToolsFeedbackKindTitle(WritingToolsFeedbackKind kind) {
  switch (kind) {
    case WritingToolsFeedbackKind::missedIssue: return u"Missed Issue";
    case WritingToolsFeedbackKind::falseAlarm: return u"False Alarm";
    case WritingToolsFeedbackKind::badFix: return u"Bad Fix";
  }
  return u"Missed Issue";
}

// Only a missing or malformed feedback ID rejects the part, because merging relies on the ID; any
// other field that is absent or unreadable gets a default.
std::optional<WrenloftWritingToolsFeedbackSidecarEntry> parseWritingToolsFeedbackEntry(
    std::u16string_view part, const FeedbackEntryFallbacks& fallbacks) {
  const auto idText = labelValue(part, kFeedbackIDLabel);
  if (!idText) return std::nullopt;
  const auto id = platform::Uuid::parse(*idText);
  if (!id) return std::nullopt;

  WrenloftWritingToolsFeedbackSidecarEntry entry;
  entry.id = *id;

  entry.kind = WritingToolsFeedbackKind::missedIssue;
  if (const auto heading = firstLineWithPrefix(part, kHeadingLabel)) {
    for (const auto kind : {WritingToolsFeedbackKind::missedIssue, WritingToolsFeedbackKind::falseAlarm,
                            WritingToolsFeedbackKind::badFix}) {
      // The whole line has to match: "## Bad Fix" gives badFix, while an unknown heading leaves
      // missedIssue in place.
      if (*heading == std::u16string(kHeadingLabel) + std::u16string(writingToolsFeedbackKindTitle(kind))) {
        entry.kind = kind;
        break;
      }
    }
  }

  const auto deviceIDText = labelValue(part, kDeviceIDLabel);
  const auto deviceID = deviceIDText ? platform::Uuid::parse(*deviceIDText) : std::nullopt;
  entry.deviceID = deviceID.value_or(fallbacks.deviceID);

  const auto deviceName = labelValue(part, kDeviceNameLabel);
  entry.deviceName = deviceName && !deviceName->empty() ? *deviceName : fallbacks.deviceName;

  const auto documentTitle = labelValue(part, kDocumentLabel);
  entry.documentTitle = documentTitle && !documentTitle->empty() ? *documentTitle : fallbacks.documentTitle;

  const auto capturedText = labelValue(part, kCapturedISOLabel);
  const auto captured = capturedText ? platform::parseIso8601(*capturedText) : std::nullopt;
  // A fixed time rather than the current one makes the same text parse to an equal entry every
  // time, which the comparison in isSelfConsistentFeedbackEntry() needs.
  entry.capturedAt = captured.value_or(kUnknownCaptureTime);

  // The separator was lost in the split, so it is put back, with the outer whitespace trimmed and
  // one newline at the end. Blank lines around an entry in the log therefore do not change its
  // Markdown.
  entry.markdown = std::u16string(kFeedbackEntrySeparator);
  entry.markdown += platform::trimmedWhitespaceAndNewlines(part);
  entry.markdown += u'\n';
  return entry;
}

std::vector<WrenloftWritingToolsFeedbackSidecarEntry> parseWritingToolsFeedbackLog(
    std::u16string_view text, const FeedbackEntryFallbacks& fallbacks) {
  std::vector<WrenloftWritingToolsFeedbackSidecarEntry> entries;
  // The text before the first separator goes through the parser too and drops out when it carries
  // no feedback ID.
  for (const auto part : splitAtSeparators(text)) {
    if (auto entry = parseWritingToolsFeedbackEntry(part, fallbacks)) entries.push_back(std::move(*entry));
  }
  return entries;
}

bool isSelfConsistentFeedbackEntry(const WrenloftWritingToolsFeedbackSidecarEntry& entry,
                                   const FeedbackEntryFallbacks& fallbacks) {
  const std::u16string_view markdown = entry.markdown;
  if (!markdown.starts_with(kFeedbackEntrySeparator)) return false;
  const std::u16string_view rest = markdown.substr(kFeedbackEntrySeparator.size());
  // A separator inside would cut the entry in two once it is in the log.
  if (rest.find(kFeedbackEntrySeparator) != std::u16string_view::npos) return false;
  // A round trip: the Markdown has to yield the same ID, kind, device, title, time and text as the
  // entry's fields. A title that differs from its "Document:" line, or an extra newline at the
  // end, is enough to fail.
  const auto parsed = parseWritingToolsFeedbackEntry(rest, fallbacks);
  return parsed && *parsed == entry;
}

WritingToolsFeedbackLog::WritingToolsFeedbackLog(platform::FileSystem& fileSystem, std::string supportDirectory)
    : fileSystem_(fileSystem), path_(writingToolsFeedbackLogPath(supportDirectory)) {}

void WritingToolsFeedbackLog::createIfMissing() {
  try {
    createWithHeaderIfMissing();
  } catch (const std::exception&) {
    // The log is created again by the next capture or merge.
  }
}

void WritingToolsFeedbackLog::createWithHeaderIfMissing() {
  if (fileSystem_.exists(path_)) return;
  fileSystem_.createPrivateDirectory(platform::deletingLastPathComponent(path_));
  // The file can appear between the check above and this call, so creation is exclusive and cannot
  // overwrite entries written meanwhile.
  try {
    fileSystem_.createExclusively(path_, repeatsFeedbackLogHeader(path_), 0600);
  } catch (const platform::Error& error) {
    // Another window or process created it first: its file, header and entries stand.
    if (error.domain() != platform::ErrorDomain::posix || error.code() != EEXIST) throw;
  }
}

void WritingToolsFeedbackLog::appendEntry(std::u16string_view markdown) {
  createWithHeaderIfMissing();
  fileSystem_.append(path_, platform::utf16ToUtf8(markdown), 0600);
}

// A missing, unreadable or non-UTF-8 log gives an empty list, so callers cannot tell these cases
// from a log without entries.
std::vector<WrenloftWritingToolsFeedbackSidecarEntry> WritingToolsFeedbackLog::localEntries(
    const FeedbackEntryFallbacks& fallbacks) const {
  std::string bytes;
  try {
    if (!fileSystem_.exists(path_)) return {};
    bytes = fileSystem_.read(path_, kReadLimit);
  } catch (const std::exception&) {
    return {};
  }
  const auto text = platform::utf8ToUtf16(bytes);
  if (!text) return {};
  return parseWritingToolsFeedbackLog(*text, fallbacks);
}

int WritingToolsFeedbackLog::merge(const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries,
                                   const FeedbackEntryFallbacks& fallbacks) {
  if (entries.empty()) return 0;
  // A failure here is swallowed; the file is then still absent below, and the header alone stands
  // in for its text.
  createIfMissing();

  std::u16string text;
  try {
    if (fileSystem_.exists(path_)) {
      const std::string bytes = fileSystem_.read(path_, kReadLimit);
      auto decoded = platform::utf8ToUtf16(bytes);
      if (!decoded) {
        platform::log::failure(kMergeFailedLogPrefix, "the feedback log is not UTF-8 text; nothing was appended.");
        return 0;
      }
      text = std::move(*decoded);
    } else {
      text = platform::utf8ToUtf16Lossy(repeatsFeedbackLogHeader(path_));
    }
  } catch (const std::exception& error) {
    platform::log::failure(kMergeFailedLogPrefix, error);
    return 0;
  }

  // IDs already in the log, so merging the same entries a second time adds nothing.
  std::set<platform::Uuid> known;
  for (const auto& entry : parseWritingToolsFeedbackLog(text, fallbacks)) known.insert(entry.id);

  std::u16string appended;
  int count = 0;
  for (const auto& entry : entries) {
    if (known.contains(entry.id) || !isSelfConsistentFeedbackEntry(entry, fallbacks)) continue;
    // The newline keeps the separator off the end of the text before it, should that lack a line
    // break.
    appended += u'\n';
    appended += entry.markdown;
    ++count;
  }
  if (count == 0) return 0;

  // The batch goes out in one append, so the count is returned only once that has succeeded. Of
  // three entries, one already logged and one inconsistent, the result is 1.
  try {
    fileSystem_.append(path_, platform::utf16ToUtf8(appended), 0600);
  } catch (const std::exception& error) {
    platform::log::failure(kMergeFailedLogPrefix, error);
    return 0;
  }
  return count;
}

}  // namespace wrenloft
