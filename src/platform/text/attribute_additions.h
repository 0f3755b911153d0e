#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/unicode/range16.h"

namespace wrenloft::platform {

class RunList;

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

// Called with an attribute set before and after an addition changed it.
using AttributeSetChange = std::function<void(const Attributes& before, const Attributes& after)>;

// Merges every addition, in order, into the runs it covers, as adding them one by one would, in
// one walk over the runs. Runs an addition leaves unchanged keep their attribute set. Returns the
// range from the earliest start to the latest end of the additions (none when nothing is added).
std::optional<Range16> applyAttributeAdditions(RunList& runs, const AttributeAdditions& additions,
                                               const AttributeSetChange& changed = {});

}  // namespace wrenloft::platform
