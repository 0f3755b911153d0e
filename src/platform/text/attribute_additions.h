#pragma once

#include <utility>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Attribute additions gathered in order and handed to TextStorage::addAttributes in one go. The
// storage ends as adding them one by one would leave it (the same runs, the same changed keys,
// the same edited range), but walks its runs once instead of once per addition: a styling pass
// over a long text makes tens of thousands of small additions.
class AttributeAdditions {
 public:
  struct Item {
    Range16 range;
    AttributesPtr attributes;
  };

  // Empty ranges and empty sets change nothing and are dropped.
  void add(Range16 range, AttributesPtr attributes) {
    if (range.length > 0 && attributes && !attributes->empty()) items_.push_back({range, std::move(attributes)});
  }
  bool empty() const { return items_.empty(); }
  const std::vector<Item>& items() const { return items_; }

 private:
  std::vector<Item> items_;
};

}  // namespace wrenloft::platform
