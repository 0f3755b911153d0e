/*
 * Implements attribute sets as vectors of pairs sorted by key, so lookups are binary searches and
 * sets with equal content compare equal whatever order they were filled in. Entries are added
 * through set(), which keeps the keys sorted and unique.
 */
#include "platform/text/attributes.h"

#include <algorithm>

namespace wrenloft::platform {

bool AttributeDictionary::operator==(const AttributeDictionary& other) const {
  // One shared pointer, or two nulls, settles it without a walk. A null dictionary differs from an
  // empty one.
  if (attributes == other.attributes) return true;
  if (!attributes || !other.attributes) return false;
  return *attributes == *other.attributes;
}

// When a key is listed twice, the later value wins.
Attributes::Attributes(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) set(e.first, e.second);
}

namespace {
// A template so that const and mutable vectors both fit. The result may be the end or a greater
// key, so callers must still compare the key.
template <class V>
auto lowerBound(V& entries, std::string_view key) {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const Attributes::Entry& e, std::string_view k) { return e.first < k; });
}
}  // namespace

const AttributeValue* Attributes::find(std::string_view key) const {
  auto it = lowerBound(entries_, key);
  return it != entries_.end() && it->first == key ? &it->second : nullptr;
}

void Attributes::set(AttributeKey key, AttributeValue value) {
  auto it = lowerBound(entries_, key);
  if (it != entries_.end() && it->first == key) {
    it->second = std::move(value);
  } else {
    entries_.insert(it, Entry{std::move(key), std::move(value)});
  }
}

bool Attributes::remove(std::string_view key) {
  auto it = lowerBound(entries_, key);
  if (it == entries_.end() || it->first != key) return false;
  entries_.erase(it);
  return true;
}

void Attributes::merge(const Attributes& other) {
  for (const Entry& e : other.entries_) set(e.first, e.second);
}

const AttributesPtr& emptyAttributes() {
  static const AttributesPtr empty = std::make_shared<const Attributes>();
  return empty;
}

AttributesPtr makeAttributes(Attributes attributes) {
  // Empty sets made here share one object, which lets sameAttributes() settle them by pointer.
  if (attributes.empty()) return emptyAttributes();
  return std::make_shared<const Attributes>(std::move(attributes));
}

AttributeValue dictionaryValue(Attributes attributes) {
  return AttributeDictionary{std::make_shared<const Attributes>(std::move(attributes))};
}

}  // namespace wrenloft::platform
