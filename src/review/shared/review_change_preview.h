#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor_commands.h"
#include "model/proofread_report.h"

// What the review panes show around applying a card: the change preview of an option and the
// numbers of the cards' keyboard shortcuts. Pure.
namespace wrenloft {

// Units of context on each side of the change, before widening to whole words.
inline constexpr std::int64_t kChangePreviewContext = 82;

// The preview of `option` applied to `suggestion`: context, then the change (changed, inserted
// or removed text), then context, with "..." where the context was cut. `text` is the text the
// card's ranges were measured in and `base` its location in the editor text. A card whose
// target does not lie in `text` shows its excerpt.
std::vector<WritingReviewChangeSegment> writingReviewChangeSegments(std::u16string_view text, std::int64_t base,
                                                                    const WritingReviewSuggestion& suggestion,
                                                                    const WritingReviewSuggestionOption& option);

// Numbers the cards 1 to 9 for their keyboard shortcuts.
struct WritingReviewCardShortcutPlanner {
  struct Card {
    std::u16string id;
    bool isVisible = false;
    bool isApplyCapable = false;

    bool operator==(const Card&) const = default;
  };

  static constexpr std::int64_t kLastShortcut = 9;

  // In display order, each visible card that can apply gets the next number until 9 are given;
  // a repeated id keeps its first number and takes none.
  static std::map<std::u16string, std::int64_t> shortcutIndexes(const std::vector<Card>& cards);
};

}  // namespace wrenloft
