#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/writing_review_types.h"

// Small records of the review panes.
namespace wrenloft {

// A card that points the writer to another tool or a wider target.
struct WritingReviewPathPrompt {
  std::u16string title;
  std::u16string message;
  std::optional<std::u16string> actionTitle;
  std::optional<WritingReviewPathAction> action;
  std::int64_t count = 0;
  WritingReviewPathTone tone = WritingReviewPathTone::proofread;

  bool operator==(const WritingReviewPathPrompt&) const = default;
};

// One card as the keyboard-shortcut planner of the review panes sees it. The planner itself
// lives with the review coordination (as its `Card`).
struct WritingReviewShortcutCard {
  std::u16string id;
  bool isVisible = false;
  bool isApplyCapable = false;

  bool operator==(const WritingReviewShortcutCard&) const = default;
};

}  // namespace wrenloft
