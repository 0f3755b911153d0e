// Attribute additions applied as a batch (TextStorage::addAttributes and the layout manager's
// temporary attributes): one sweep over the covered runs and the additions' edges, each piece of
// text getting its run's attributes with the additions covering it merged in order. Runs share their attribute sets, so each (set, addition) step is worked out once.
#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/text/attribute_additions.h"
#include "platform/text/run_list.h"
#include "platform/text/text_storage.h"

namespace wrenloft::platform {

namespace {

struct StepHash {
  size_t operator()(const std::pair<const Attributes*, const Attributes*>& step) const {
    const size_t a = std::hash<const void*>{}(step.first);
    return a ^ (std::hash<const void*>{}(step.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};

// Sorts edges that mostly come in ascending stretches (each styling rule adds its ranges in text
// order) by merging those stretches, which costs far less than sorting them from scratch.
void sortStretches(std::vector<std::pair<int64_t, size_t>>& edges) {
  size_t stretches = 1;
  for (size_t i = 1; i < edges.size(); ++i) stretches += edges[i] < edges[i - 1] ? 1 : 0;
  if (stretches == 1) return;
  // Where each stretch starts, then where each merged pair starts, round after round, in two
  // buffers sized once.
  std::vector<size_t> bounds;
  bounds.reserve(stretches + 1);
  bounds.push_back(0);
  for (size_t i = 1; i < edges.size(); ++i) {
    if (edges[i] < edges[i - 1]) bounds.push_back(i);
  }
  bounds.push_back(edges.size());
  std::vector<size_t> merged;
  merged.reserve(stretches / 2 + 2);
  // Each round merges neighbouring pairs of stretches from one buffer into the other.
  std::vector<std::pair<int64_t, size_t>> into(edges.size());
  while (bounds.size() > 2) {
    merged.assign(1, 0);
    size_t k = 0;
    for (; k + 2 < bounds.size(); k += 2) {
      const auto at = [&](size_t bound) { return edges.begin() + static_cast<ptrdiff_t>(bounds[bound]); };
      std::merge(at(k), at(k + 1), at(k + 1), at(k + 2), into.begin() + static_cast<ptrdiff_t>(bounds[k]));
      merged.push_back(bounds[k + 2]);
    }
    if (k + 1 < bounds.size()) {
      std::copy(edges.begin() + static_cast<ptrdiff_t>(bounds[k]), edges.end(),
                into.begin() + static_cast<ptrdiff_t>(bounds[k]));
      if (merged.back() != bounds.back()) merged.push_back(bounds.back());
    }
    edges.swap(into);
    bounds.swap(merged);
  }
}

}  // namespace

std::optional<Range16> applyAttributeAdditions(RunList& runs, const AttributeAdditions& additions,
                                               const AttributeSetChange& changed) {
  const std::vector<AttributeAdditions::Item>& items = additions.items();
  // Where each addition opens and closes, by location then order.
  std::vector<std::pair<int64_t, size_t>> opens, closes;
  opens.reserve(items.size());
  closes.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Range16 r = clampRange(items[i].range, runs.length());
    if (r.empty()) continue;
    opens.push_back({r.location, i});
    closes.push_back({r.end(), i});
  }
  if (opens.empty()) return std::nullopt;
  sortStretches(opens);
  sortStretches(closes);
  const Range16 covered = rangeFromBounds(opens.front().first, closes.back().first);

  // What one addition makes of one attribute set: the set itself when nothing changes, so
  // untouched runs keep their pointer.
  std::unordered_map<std::pair<const Attributes*, const Attributes*>, AttributesPtr, StepHash> steps;
  auto step = [&](const AttributesPtr& current, const AttributesPtr& added) -> const AttributesPtr& {
    auto [at, fresh] = steps.try_emplace({current.get(), added.get()});
    if (fresh) {
      Attributes next = *current;
      next.merge(*added);
      if (next == *current) {
        at->second = current;
      } else {
        if (changed) changed(*current, next);
        at->second = makeAttributes(std::move(next));
      }
    }
    return at->second;
  };

  const std::vector<AttributeRun> before = runs.runsIn(covered);
  std::vector<AttributeRun> after;
  after.reserve(before.size() + 2 * opens.size());
  std::vector<size_t> active;  // the additions covering the current piece, in their order
  size_t o = 0;
  size_t c = 0;
  int64_t position = covered.location;
  for (const AttributeRun& run : before) {
    const int64_t runEnd = position + run.length;
    while (position < runEnd) {
      for (; c < closes.size() && closes[c].first <= position; ++c) {
        active.erase(std::lower_bound(active.begin(), active.end(), closes[c].second));
      }
      for (; o < opens.size() && opens[o].first <= position; ++o) {
        active.insert(std::lower_bound(active.begin(), active.end(), opens[o].second), opens[o].second);
      }
      int64_t pieceEnd = runEnd;
      if (o < opens.size()) pieceEnd = std::min(pieceEnd, opens[o].first);
      if (c < closes.size()) pieceEnd = std::min(pieceEnd, closes[c].first);
      AttributesPtr attributes = run.attributes;
      for (const size_t item : active) attributes = step(attributes, items[item].attributes);
      if (!after.empty() && after.back().attributes == attributes) {
        after.back().length += pieceEnd - position;
      } else {
        after.push_back({pieceEnd - position, std::move(attributes)});
      }
      position = pieceEnd;
    }
  }
  runs.replace(covered, std::move(after));
  return covered;
}

void TextStorage::addAttributes(const AttributeAdditions& additions) {
  const std::optional<Range16> covered = applyAttributeAdditions(
      runs_, additions, [this](const Attributes& before, const Attributes& after) { noteChangedKeys(before, after); });
  if (covered) edited(TextStorageEdit::kEditedAttributes, *covered, 0);
}

}  // namespace wrenloft::platform
