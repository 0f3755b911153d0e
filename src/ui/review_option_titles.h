#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/proofread_report.h"

namespace wrenloft {

// The title of the button that applies a punctuation option: "," adds a comma, ";" and ":" use
// them, "." splits the sentence; any other label (", " and "Remove" included) is its own title.
std::u16string punctuationFixButtonTitle(const WritingReviewSuggestionOption& option);

// The selection side of the review panes' segmented control: one segment per item, and
// choosing a segment always writes its item to the binding, the one already chosen included.
template <class Item>
struct WritingReviewSegmentSelection {
  std::vector<Item> items;
  std::function<Item()> get;
  std::function<void(Item)> set;

  void selectItem(const Item& item) const {
    if (set) set(Item(item));
  }
  bool isSelected(const Item& item) const { return get && get() == item; }
};

}  // namespace wrenloft
