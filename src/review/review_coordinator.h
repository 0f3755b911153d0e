#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/line_edit_report.h"
#include "model/proofread_report.h"
#include "model/repeated_language.h"
#include "model/sentence_structure.h"
#include "persistence/device_identity.h"
#include "platform/core/clock.h"
#include "platform/desktop/desktop.h"
#include "platform/format/uuid.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"
#include "store/store_services.h"

// The review coordination of every store: the debounced refresh of each shown tool with its
// indicator, closing a tool or the pane, a card's option turned into the guarded edit the editor
// applies, the editor's completions, and the writer's feedback log. Main thread only; delayed
// work goes through the store's work items, so none of it outlives the store.
namespace wrenloft {

// The four report builders the refreshes call; the standard ones unless a test or benchmark
// puts its own in.
struct ReviewReportBuilders {
  std::function<RepeatedLanguageReport(const ReviewContext&, std::u16string_view text, std::int64_t cursor)> repeats;
  std::function<SentenceStructureReport(const ReviewContext&, std::u16string_view text, std::int64_t cursor)> flow;
  std::function<ClunkerReport(const ReviewContext&, std::u16string_view text, platform::Range16 selection)> proofread;
  std::function<LineEditReport(const ReviewContext&, std::u16string_view text, platform::Range16 selection,
                               LineEditAction action, bool usesParagraphTarget, std::int64_t variantIndex)>
      splits;

  static ReviewReportBuilders standard();
};

struct ReviewCoordinationSetup {
  // Builders left empty take the standard ones.
  ReviewReportBuilders builders;
  // The host whose name a feedback entry records; none: a host that reports nothing.
  std::shared_ptr<const HostInfo> host;
  // Shows the feedback log in the file manager; none: the reveal only reports the path.
  platform::Desktop* desktop = nullptr;
  // The identifier of a new feedback entry; none: a random UUID.
  std::function<platform::Uuid()> makeFeedbackID;
};

// Delays after an edit and after a cursor move, in seconds.
inline constexpr platform::Seconds kRepeatsEditRefreshDelay = 1.15;
inline constexpr platform::Seconds kFlowEditRefreshDelay = 1.15;
inline constexpr platform::Seconds kSplitsEditRefreshDelay = 0.12;
// Targets longer than this are never hashed into the Proofread signature.
inline constexpr std::int64_t kProofreadSignatureTargetLimit = 12'000;

// What a Proofread rebuild depends on: the cursor, the target, its text and the review mode.
// Equal signatures within one run mean the rebuild would give the same report.
std::u16string clunkerReportSignature(std::u16string_view text, platform::Range16 selection, WritingReviewMode mode);

// The coordination the application makes once and hands to every store.
std::shared_ptr<StoreReviewCoordination> makeStoreReviewCoordination(ReviewCoordinationSetup setup = {});

}  // namespace wrenloft
