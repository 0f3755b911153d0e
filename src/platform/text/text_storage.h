#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/shared_text.h"
#include "platform/text/attribute_additions.h"
#include "platform/text/attributes.h"
#include "platform/text/change_stamp.h"
#include "platform/text/run_list.h"
#include "platform/text/range_ops.h"

namespace wrenloft::platform {

// What one processing step of the storage covers.
struct TextStorageEdit {
  static constexpr unsigned kEditedAttributes = 1;
  static constexpr unsigned kEditedCharacters = 2;

  unsigned mask = 0;
  Range16 editedRange;     // in the text after the edit
  int64_t changeInLength = 0;
  // The attribute keys whose values some attribute edit of this step really changed, sorted.
  // Character edits change what they replace whatever the keys say.
  std::vector<AttributeKey> changedKeys;

  bool editedCharacters() const { return (mask & kEditedCharacters) != 0; }
  // Attribute edits that changed no value at all: nothing to lay out or draw again.
  bool changedNothing() const { return !editedCharacters() && changedKeys.empty(); }
  // Attribute edits that changed only colours, which drawing reads from the storage itself.
  bool changedOnlyColors() const;
  bool operator==(const TextStorageEdit&) const = default;
};

class TextStorage;

// Told about every processing step, in registration order. "Will" runs first for every observer,
// may still change attributes, and then "did" runs for every observer.
class TextStorageObserver {
 public:
  virtual ~TextStorageObserver() = default;
  // Before the characters of `range` give way to `replacement`: the text still holds them.
  virtual void textStorageWillReplaceCharacters(TextStorage&, Range16 range, std::u16string_view replacement) {
    (void)range;
    (void)replacement;
  }
  virtual void textStorageWillProcessEditing(TextStorage&, const TextStorageEdit&) {}
  virtual void textStorageDidProcessEditing(TextStorage&, const TextStorageEdit&) {}
};

// A UTF-16 string with its attribute runs, as a value.
struct AttributedString {
  std::u16string text;
  std::vector<AttributeRun> runs;  // lengths sum to text.size()

  static AttributedString plain(std::u16string text, AttributesPtr attributes = emptyAttributes()) {
    int64_t n = static_cast<int64_t>(text.size());
    AttributedString s{std::move(text), {}};
    if (n > 0) s.runs.push_back({n, std::move(attributes)});
    return s;
  }
  bool operator==(const AttributedString&) const = default;
};

// The text of a document with attribute runs by UTF-16 range: the one source of truth for offsets.
// Line breaks (LF, CR, CRLF, U+2028, U+2029, U+0085), no-break spaces and lone surrogates are kept
// exactly as given. Every entry point clamps its range to the text.
class TextStorage {
 public:
  TextStorage() = default;
  explicit TextStorage(std::u16string text, AttributesPtr attributes = emptyAttributes());
  TextStorage(const TextStorage&) = delete;
  TextStorage& operator=(const TextStorage&) = delete;

  // The text now. A reference taken before an edit keeps the text as it was when the text was
  // handed out with sharedString() since; read it again after an edit.
  const std::u16string& string() const { return *text_; }
  int64_t length() const { return static_cast<int64_t>(text_->size()); }
  // The text now, shared rather than copied: it stays as it is while this storage goes on
  // editing, and the next character edit copies the text once instead.
  SharedText sharedString() const { return SharedText(text_); }

  // The new characters take the attributes of the first replaced character, or of the character
  // before the range when nothing is replaced, or of the one after it at the start of the text.
  void replaceCharacters(Range16 range, std::u16string_view text);
  void replaceCharacters(Range16 range, std::u16string_view text, const AttributesPtr& attributes);
  void replaceCharacters(Range16 range, const AttributedString& text);
  // The same, taking the text and its runs over (a newly opened document is not copied).
  void replaceCharacters(Range16 range, AttributedString&& text);
  void setAttributedString(const AttributedString& text);
  void setAttributedString(AttributedString&& text);
  // Replaces the whole text with plain characters, sharing `text` until the next edit.
  void setSharedString(SharedText text, AttributesPtr attributes);
  // Whether the text is still the one setSharedString gave, unedited.
  bool isSharingGivenText() const { return !ownsText_; }
  // Copies a text someone else holds too (one still shared from setSharedString, or one handed
  // over) into a buffer of this storage's own, with room for typing, so the next edit changes it
  // in place instead of copying it first. Nothing else changes (characters, runs, stamp); like an
  // edit, it moves the text to another buffer.
  void takeOwnershipOfText();
  // The text for a holder that keeps it until it is handed a newer one (the store's staged text),
  // shared rather than copied; call takeOwnershipOfText() once it is held. The copy this storage
  // then edits goes into the buffer handed over the time before when its holder has let go of it
  // since: its pages are in memory already, so the copy costs no page faults and no text is ever
  // in memory three times over because of a hand-over.
  SharedText handOverText();

  void setAttributes(Range16 range, const AttributesPtr& attributes);
  void setAttributes(Range16 range, Attributes attributes) { setAttributes(range, makeAttributes(std::move(attributes))); }
  void addAttribute(Range16 range, const AttributeKey& key, const AttributeValue& value);
  void addAttributes(Range16 range, const Attributes& attributes);
  void removeAttribute(Range16 range, const AttributeKey& key);
  // Every addition in order, as one edit over the ranges they cover.
  void addAttributes(const AttributeAdditions& additions);

  // Attributes of the character at `index`; `effectiveRange` receives the run holding it.
  const Attributes& attributesAt(int64_t index, Range16* effectiveRange = nullptr) const;
  const AttributesPtr& attributesPtrAt(int64_t index, Range16* effectiveRange = nullptr) const;
  // The value of one attribute at `index` (null when absent); `effectiveRange` receives the widest
  // range within `limit` over which the value stays the same.
  const AttributeValue* attributeAt(const AttributeKey& key, int64_t index, Range16* effectiveRange = nullptr,
                                    Range16 limit = {0, INT64_MAX}) const;

  void enumerateAttributes(Range16 range, const std::function<void(Range16, const Attributes&)>& visit) const;
  // Consecutive runs with the same value of `key` are reported as one range; absent values as null.
  void enumerateAttribute(const AttributeKey& key, Range16 range,
                          const std::function<void(Range16, const AttributeValue*)>& visit) const;

  AttributedString attributedSubstring(Range16 range) const;
  const RunList& runs() const { return runs_; }

  // Taken anew whenever a character or an attribute value changes (an edit that changes nothing
  // keeps it); equal stamps mean the same storage with the same text and attributes.
  uint64_t changeStamp() const { return changeStamp_; }

  // Edits between the outermost begin and end are processed as one step.
  void beginEditing();
  void endEditing();
  int editingLevel() const { return editingLevel_; }
  // The pending (or, during processing, the current) step.
  const TextStorageEdit& pendingEdit() const { return edit_; }

  void addObserver(TextStorageObserver* observer);
  void removeObserver(TextStorageObserver* observer);

 private:
  void willReplaceCharacters(Range16 range, std::u16string_view replacement);
  void edited(unsigned mask, Range16 oldRange, int64_t delta);
  void noteChangedKey(const AttributeKey& key);
  // Notes every key whose value differs between the two sets.
  void noteChangedKeys(const Attributes& before, const Attributes& after);
  void processEditingIfNeeded();
  AttributesPtr inheritedAttributes(Range16 range) const;
  // Puts `text` (moved from `owned` when given) with `runs` over `range`.
  void replaceWithRuns(Range16 range, std::u16string_view text, std::u16string* owned,
                       std::vector<AttributeRun>&& runs);

  // Replaces `range` of the text, copying the text first when someone else holds it too.
  void replaceText(Range16 range, std::u16string_view text);
  // Takes `text` over as the whole text.
  void takeText(std::u16string&& text);

  // Never null. Edited in place only while this storage made it and nobody shares it.
  std::shared_ptr<const std::u16string> text_ = std::make_shared<std::u16string>();
  bool ownsText_ = true;
  // The buffer of this storage's own handed over last, not kept alive by this storage.
  std::weak_ptr<std::u16string> handedOver_;
  // From handOverText to takeOwnershipOfText: the buffer handed over the time before, kept alive
  // until its holder has let go, for the copy to be written into.
  std::shared_ptr<std::u16string> spareBuffer_;
  RunList runs_;
  uint64_t changeStamp_ = nextChangeStamp();
  int editingLevel_ = 0;
  bool processing_ = false;
  TextStorageEdit edit_;
  std::vector<TextStorageObserver*> observers_;
};

}  // namespace wrenloft::platform
