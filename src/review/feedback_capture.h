#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/writing_review_types.h"
#include "persistence/device_identity.h"
#include "platform/desktop/desktop.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

// Capturing a failure of the review tools into the writer's feedback log: one Markdown entry
// with the selection, its surroundings, the review mode, the active tool and what the shown
// tools listed at that moment; and showing the log in the file manager.
namespace wrenloft {

class WrenloftStore;

struct FeedbackCaptureServices {
  // The host whose name the entry records; none: a host that reports nothing.
  std::shared_ptr<const HostInfo> host;
  platform::Desktop* desktop = nullptr;
  // The new entry's identifier; none: a random UUID.
  std::function<platform::Uuid()> makeFeedbackID;
};

// Who captured an entry, where and when.
struct FeedbackEntryIdentity {
  platform::Uuid id;
  platform::Timestamp capturedAt;
  std::u16string deviceName;
  platform::Uuid deviceID;
  std::u16string documentTitle;
};

// The most Proofread cards and notes a state summary lists.
inline constexpr std::size_t kSummaryProofreadCardLimit = 12;
inline constexpr std::size_t kSummaryProofreadNoteLimit = 8;

// The entry as the log holds it, for the range clamped to the editor text.
std::u16string writingToolsFeedbackEntryMarkdown(const WrenloftStore& store, const FeedbackEntryIdentity& identity,
                                                 WritingToolsFeedbackKind kind, std::int64_t location,
                                                 std::int64_t length, std::u16string_view selectedText);

// The paragraphs the range touches with the paragraph before and after, trimmed; "" for an
// empty text. An empty range counts as one unit.
std::u16string writingToolsFeedbackNearbyContext(const WrenloftStore& store, std::int64_t location,
                                                 std::int64_t length);

// One line per thing the shown tools list: Proofread cards and notes, the active Splits draft,
// the Repeats count.
std::u16string writingToolsStateSummary(const WrenloftStore& store);

// Appends one entry to the log and says so in the status line (or why it could not).
void captureWritingToolsFeedback(WrenloftStore& store, const FeedbackCaptureServices& services,
                                 WritingToolsFeedbackKind kind, std::int64_t location, std::int64_t length,
                                 const std::u16string& selectedText);

// Creates the log when missing and shows it in the file manager.
void revealWritingToolsFeedbackLog(WrenloftStore& store, const FeedbackCaptureServices& services);

}  // namespace wrenloft
