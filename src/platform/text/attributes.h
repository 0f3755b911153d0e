#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/text/color.h"
#include "platform/text/font_descriptor.h"
#include "platform/text/paragraph_style.h"

namespace wrenloft::platform {

class Attributes;

// The placeholder stored in a dictionary value for an attribute that was absent.
struct NullMarker {
  bool operator==(const NullMarker&) const = default;
};

// A nested attribute dictionary held as a value (compared by content).
struct AttributeDictionary {
  std::shared_ptr<const Attributes> attributes;
  bool operator==(const AttributeDictionary& other) const;
};

using AttributeValue = std::variant<NullMarker, bool, int64_t, double, std::u16string, std::string, Color,
                                    FontDescriptor, ParagraphStyle, AttributeDictionary>;

using AttributeKey = std::string;

// The keys the text system itself understands; any other key is carried along untouched.
namespace attr {
inline const AttributeKey kFont = "font";                         // FontDescriptor
inline const AttributeKey kForegroundColor = "foregroundColor";   // Color
inline const AttributeKey kBackgroundColor = "backgroundColor";   // Color
inline const AttributeKey kParagraphStyle = "paragraphStyle";     // ParagraphStyle
inline const AttributeKey kUnderlineStyle = "underlineStyle";     // int64_t, 0 none, 1 single
inline const AttributeKey kUnderlineColor = "underlineColor";     // Color
inline const AttributeKey kStrikethroughStyle = "strikethroughStyle";  // int64_t, 0 none, 1 single
inline const AttributeKey kStrikethroughColor = "strikethroughColor";  // Color
inline const AttributeKey kLigature = "ligature";                 // int64_t, 0 none, 1 standard
inline const AttributeKey kStrokeWidth = "strokeWidth";           // double, negative = stroke and fill
}  // namespace attr

// An immutable-by-convention set of attribute values, sorted by key. Runs share them by pointer.
class Attributes {
 public:
  using Entry = std::pair<AttributeKey, AttributeValue>;

  Attributes() = default;
  Attributes(std::initializer_list<Entry> entries);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }

  const AttributeValue* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  template <class T>
  const T* get(std::string_view key) const {
    const AttributeValue* v = find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }

  void set(AttributeKey key, AttributeValue value);
  bool remove(std::string_view key);
  // Every entry of `other` replaces or joins ours.
  void merge(const Attributes& other);

  bool operator==(const Attributes& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
};

using AttributesPtr = std::shared_ptr<const Attributes>;

// The shared empty attribute set, so runs never hold a null pointer.
const AttributesPtr& emptyAttributes();
AttributesPtr makeAttributes(Attributes attributes);
inline bool sameAttributes(const AttributesPtr& a, const AttributesPtr& b) { return a == b || *a == *b; }

AttributeValue dictionaryValue(Attributes attributes);

}  // namespace wrenloft::platform
