#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/session_state_files.h"
#include "model/wrenloft_document.h"
#include "platform/core/shared_text.h"
#include "platform/unicode/range16.h"

// What the autosaves take from a window session on the main thread: plain values, so the
// encoding and the write can run anywhere without touching the session again.
namespace wrenloft {

// A selection as the recovery files hold it: the location clamped to 0…n and the length to
// 0…(n − location), n being the UTF-16 length of the body. Unlike clampRange, a negative location
// moves to 0 without shortening the length.
struct ClampedSelection {
  std::int64_t location = 0;
  std::int64_t length = 0;

  bool operator==(const ClampedSelection&) const = default;
};

ClampedSelection clampedSelection(platform::Range16 selection, std::int64_t bodyLength);

// A scroll fraction that can be written: a NaN or infinity becomes 0 (the JSON writer refuses
// non-finite numbers, and a refused write would lose the whole file). Finite values are kept
// as they are.
double writableScrollFraction(double fraction);

// The values only the full local state holds.
struct LocalStateExtras {
  std::optional<std::string> outlineReferenceURLPath;
  std::optional<std::string> outlineReferenceKindRawValue;
  std::optional<std::string> handoffLastSeenRevisionID;
  std::optional<std::string> handoffLastSeenBodyHash;
  std::optional<std::string> handoffLastSeenNotesHash;
  std::vector<std::string> handoffIgnoredRevisionIDs;

  bool operator==(const LocalStateExtras&) const = default;
};

// One capture of a session for its recovery files.
struct SessionStateCapture {
  // The document with the current body folded in and updatedAt set to the capture time.
  WrenloftDocument document;
  // The body shared with the session rather than copied; `document.body` is then left empty.
  std::optional<platform::SharedText> sharedBody;
  std::optional<std::string> documentURLPath;
  double editorScrollFraction = 0;
  ClampedSelection selection;
  // Present when the capture is for "autosave.json".
  std::optional<LocalStateExtras> extras;

  bool operator==(const SessionStateCapture&) const = default;
  const std::u16string& body() const { return sharedBody ? sharedBody->str() : document.body.str(); }
};

// The outline reference's kind as the local state file writes it: "pdf" for a PDF, "markdown"
// for anything else.
std::string outlineReferenceKindRawValueForFile(const OutlineReference& reference);

// The extras of a session with this outline reference and draft-syncing memory.
LocalStateExtras makeLocalStateExtras(const std::optional<OutlineReference>& outlineReference,
                                      const std::optional<platform::Uuid>& lastSeenRevisionID,
                                      const std::optional<std::string>& lastSeenBodyHash,
                                      const std::optional<std::string>& lastSeenNotesHash,
                                      const std::vector<platform::Uuid>& ignoredRevisionIDs);

// The records as written: the local state always with an empty snapshot list (extras absent
// from the capture are written as none), the draft state without the extras.
// The capture is taken by value so a caller that is done with it can move the large body in.
WrenloftLocalStateFile localStateFile(SessionStateCapture capture);
WrenloftDraftStateFile draftStateFile(SessionStateCapture capture);

}  // namespace wrenloft
