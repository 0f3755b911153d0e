/*
 * Keeps a text and its attribute runs in step and tells observers what changed. A character edit
 * clamps its range, warns observers while the old text is still there, changes the text buffer,
 * then the runs, and ends in edited(). An attribute edit notes the keys whose values differ,
 * changes the runs and ends there too. edited() merges the change into edit_, which is processed
 * at once or, inside an editing group, when the outermost group ends. The buffer is copied on
 * write: it is changed in place while this storage made it and is its sole holder.
 */
#include "platform/text/text_storage.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/text/editable_text.h"

namespace wrenloft::platform {

// runs_ takes its length from text_, so text_ must stay declared before runs_.
TextStorage::TextStorage(std::u16string text, AttributesPtr attributes)
    : text_(std::make_shared<std::u16string>(std::move(text))), runs_(length(), std::move(attributes)) {}

// Expects a range already clamped to the text. Runs and observers are left to the caller.
void TextStorage::replaceText(Range16 range, std::u16string_view text) {
  const auto at = static_cast<size_t>(range.location), removed = static_cast<size_t>(range.length);
  // A count of one is not enough: a buffer given from outside may be a const object even after its
  // giver has let go.
  if (ownsText_ && text_.use_count() == 1) {
    // A background writer that just let go read the text before its release of the count: take
    // that release before writing over what it read.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Made by this storage and held by nobody else, so never a const object.
    const_cast<std::u16string&>(*text_).replace(at, removed, text);
    return;
  }
  const std::u16string& old = *text_;
  auto fresh = std::make_shared<std::u16string>();
  // Room for the keys that follow before the text is shared again, so they do not reallocate
  // (and copy) it; untouched room is address space only.
  fresh->reserve(editableCapacity(old.size() - removed + text.size()));
  adviseHugePages(fresh->data(), (old.size() - removed + text.size()) * sizeof(char16_t));
  fresh->append(old, 0, at).append(text).append(old, at + removed);
  text_ = std::move(fresh);
  ownsText_ = true;
}

// Replaces the pointer rather than the characters, so holders of the old buffer keep their text.
void TextStorage::takeText(std::u16string&& text) {
  text_ = std::make_shared<std::u16string>(std::move(text));
  ownsText_ = true;
}

void TextStorage::setSharedString(SharedText text, AttributesPtr attributes) {
  const Range16 old{0, length()};
  const auto n = static_cast<int64_t>(text.size());
  if (old.empty() && n == 0) return;
  willReplaceCharacters(old, text.str());
  // A SharedText without a buffer gets a new empty string, because text_ must not be null; that
  // string is this storage's own, while a given buffer is not.
  text_ = text.buffer() ? text.buffer() : std::make_shared<std::u16string>();
  ownsText_ = text.buffer() == nullptr;
  runs_.replace(old, n, attributes ? std::move(attributes) : emptyAttributes());
  edited(TextStorageEdit::kEditedCharacters | TextStorageEdit::kEditedAttributes, old, n - old.length);
}

void TextStorage::takeOwnershipOfText() {
  // Moved out first, so the spare is dropped on the early return as well and does not keep an old
  // text alive.
  std::shared_ptr<std::u16string> spare = std::move(spareBuffer_);
  if (ownsText_ && text_.use_count() == 1) return;
  // The count alone tells: the text itself, were it the spare, is held by text_ too.
  if (spare && spare.use_count() == 1) {
    // A background reader that just let go read the characters before its release of the
    // count: take that release before writing over them.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Assigning reuses the spare's capacity where it is large enough.
    spare->assign(*text_);
    text_ = std::move(spare);
  } else {
    text_ = std::make_shared<std::u16string>(editableTextCopy(*text_));
  }
  ownsText_ = true;
}

// Two buffers take turns. Hand over A, and takeOwnershipOfText edits a copy B; hand over B, and A
// is locked as the spare; once the holder has swapped A for B, takeOwnershipOfText copies B into
// A. The spare must be read before handedOver_ is overwritten, or it would be the buffer handed
// over now.
SharedText TextStorage::handOverText() {
  spareBuffer_ = handedOver_.lock();
  // Only a buffer this storage made is ever written again; a text given from outside is not.
  if (ownsText_) handedOver_ = std::const_pointer_cast<std::u16string>(text_);
  else handedOver_.reset();
  return SharedText(text_);
}

// Must run before the text changes, since it looks up the runs of the old text. An empty text has
// no character to inherit from.
AttributesPtr TextStorage::inheritedAttributes(Range16 range) const {
  if (length() == 0) return emptyAttributes();
  if (range.length > 0) return runs_.at(range.location);
  if (range.location > 0) return runs_.at(range.location - 1);
  return runs_.at(0);
}

void TextStorage::replaceCharacters(Range16 range, std::u16string_view text) {
  // Clamped here as well as in the overload, because the attribute lookup already uses the range.
  range = clampRange(range, length());
  replaceCharacters(range, text, inheritedAttributes(range));
}

void TextStorage::replaceCharacters(Range16 range, std::u16string_view text, const AttributesPtr& attributes) {
  range = clampRange(range, length());
  if (range.empty() && text.empty()) return;
  // Has to come before replaceText: observers are promised the old characters. Null attributes
  // below mean none.
  willReplaceCharacters(range, text);
  replaceText(range, text);
  int64_t n = static_cast<int64_t>(text.size());
  runs_.replace(range, n, attributes ? attributes : emptyAttributes());
  edited(TextStorageEdit::kEditedCharacters | TextStorageEdit::kEditedAttributes, range, n - range.length);
}

void TextStorage::replaceCharacters(Range16 range, const AttributedString& text) {
  replaceWithRuns(range, text.text, nullptr, std::vector<AttributeRun>(text.runs));
}

void TextStorage::replaceCharacters(Range16 range, AttributedString&& text) {
  // The view and the pointer name the same string: it is moved when the whole text is replaced and
  // copied from otherwise.
  replaceWithRuns(range, text.text, &text.text, std::move(text.runs));
}

void TextStorage::replaceWithRuns(Range16 range, std::u16string_view text, std::u16string* owned,
                                  std::vector<AttributeRun>&& runs) {
  range = clampRange(range, length());
  if (range.empty() && text.empty()) return;
  // Taken before takeText may move the string that `text` views; after that move the view must not
  // be read.
  const auto n = static_cast<int64_t>(text.size());
  // Runs that do not add up to the text would corrupt every later offset; fall back to plain.
  int64_t sum = 0;
  for (const AttributeRun& r : runs) sum += std::max<int64_t>(r.length, 0);
  willReplaceCharacters(range, text);
  // Only a replacement of the whole text can adopt the string; a part has to be copied into the
  // existing text.
  if (owned && range.location == 0 && range.length == length()) {
    takeText(std::move(*owned));
  } else {
    replaceText(range, text);
  }
  if (sum == n) {
    runs_.replace(range, std::move(runs));
  } else {
    runs_.replace(range, n, emptyAttributes());
  }
  edited(TextStorageEdit::kEditedCharacters | TextStorageEdit::kEditedAttributes, range, n - range.length);
}

void TextStorage::setAttributedString(const AttributedString& text) {
  replaceCharacters({0, length()}, text);
}

void TextStorage::setAttributedString(AttributedString&& text) {
  replaceCharacters({0, length()}, std::move(text));
}

// With no changed keys this is true too, so an attribute edit that changed nothing also counts as
// colours only.
bool TextStorageEdit::changedOnlyColors() const {
  if (editedCharacters()) return false;
  return std::all_of(changedKeys.begin(), changedKeys.end(), [](const AttributeKey& key) {
    return key == attr::kForegroundColor || key == attr::kBackgroundColor;
  });
}

// The stamp is renewed even when the key is already listed, since a second change in one step is
// still a change. Inserting at the lower bound keeps the list sorted and free of duplicates.
void TextStorage::noteChangedKey(const AttributeKey& key) {
  changeStamp_ = nextChangeStamp();
  auto at = std::lower_bound(edit_.changedKeys.begin(), edit_.changedKeys.end(), key);
  if (at == edit_.changedKeys.end() || *at != key) edit_.changedKeys.insert(at, key);
}

void TextStorage::noteChangedKeys(const Attributes& before, const Attributes& after) {
  // Both are sorted by key: one merge walk.
  const auto& a = before.entries();
  const auto& b = after.entries();
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // A key on one side alone was added or removed, so it is noted without comparing values. From
    // {a:1, c:2} to {b:5, c:3} the walk notes a, b and then c.
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      noteChangedKey(a[i++].first);
    } else if (i == a.size() || b[j].first < a[i].first) {
      noteChangedKey(b[j++].first);
    } else {
      if (!(a[i].second == b[j].second)) noteChangedKey(a[i].first);
      ++i;
      ++j;
    }
  }
}

void TextStorage::setAttributes(Range16 range, const AttributesPtr& attributes) {
  range = clampRange(range, length());
  if (range.empty()) return;
  const AttributesPtr& next = attributes ? attributes : emptyAttributes();
  // Runs share a few sets: each is compared once (noting a key twice changes nothing).
  std::unordered_set<const Attributes*> compared;
  // Must come before the runs are overwritten, because the old values are gone afterwards.
  runs_.enumerate(range, [&](Range16, const AttributesPtr& old) {
    if (compared.insert(old.get()).second && !sameAttributes(old, next)) noteChangedKeys(*old, *next);
    return true;
  });
  runs_.setAttributes(range, next);
  // Reported even when no value differed; the step then has no changed keys and changedNothing()
  // holds.
  edited(TextStorageEdit::kEditedAttributes, range, 0);
}

void TextStorage::addAttribute(Range16 range, const AttributeKey& key, const AttributeValue& value) {
  range = clampRange(range, length());
  if (range.empty()) return;
  // Returning `old` leaves a run's set shared as it was; a new set is made just for runs where the
  // value is absent or different. The same pattern serves addAttributes and removeAttribute.
  runs_.transform(range, [&](const AttributesPtr& old) {
    const AttributeValue* current = old->find(key);
    if (current && *current == value) return old;
    noteChangedKey(key);
    Attributes next = *old;
    next.set(key, value);
    return makeAttributes(std::move(next));
  });
  edited(TextStorageEdit::kEditedAttributes, range, 0);
}

void TextStorage::addAttributes(Range16 range, const Attributes& attributes) {
  range = clampRange(range, length());
  if (range.empty() || attributes.empty()) return;
  runs_.transform(range, [&](const AttributesPtr& old) {
    Attributes next = *old;
    next.merge(attributes);
    // Compared after the merge, so runs that already hold all these values keep their set and the
    // stamp stays.
    if (next == *old) return old;
    noteChangedKeys(*old, next);
    return makeAttributes(std::move(next));
  });
  edited(TextStorageEdit::kEditedAttributes, range, 0);
}

void TextStorage::removeAttribute(Range16 range, const AttributeKey& key) {
  range = clampRange(range, length());
  if (range.empty()) return;
  runs_.transform(range, [&](const AttributesPtr& old) {
    // Runs without the key are untouched and note no change.
    if (!old->contains(key)) return old;
    noteChangedKey(key);
    Attributes next = *old;
    next.remove(key);
    return makeAttributes(std::move(next));
  });
  edited(TextStorageEdit::kEditedAttributes, range, 0);
}

const AttributesPtr& TextStorage::attributesPtrAt(int64_t index, Range16* effectiveRange) const {
  return runs_.at(index, effectiveRange);
}

const Attributes& TextStorage::attributesAt(int64_t index, Range16* effectiveRange) const {
  return *runs_.at(index, effectiveRange);
}

// Finds the run at `index`, then widens it in both directions while neighbouring runs agree on
// this one key, whatever their other attributes.
const AttributeValue* TextStorage::attributeAt(const AttributeKey& key, int64_t index, Range16* effectiveRange,
                                               Range16 limit) const {
  Range16 run;
  const AttributesPtr& attrs = runs_.at(index, &run);
  const AttributeValue* value = attrs->find(key);
  if (effectiveRange) {
    limit = clampRange(limit, length());
    int64_t start = run.location;
    int64_t stop = run.end();
    // Absent on both sides counts as the same value, so a stretch without the key is widened too.
    auto same = [&](int64_t i) {
      const AttributeValue* v = runs_.at(i)->find(key);
      return (v == nullptr) == (value == nullptr) && (!v || *v == *value);
    };
    Range16 r;
    // Moves by whole runs, not characters. With runs {0,3} bold, {3,2} bold and italic, {5,4}
    // plain, asking for bold at 4 starts from {3,2}, joins {0,3}, stops at 5 and gives {0,5}.
    while (start > limit.location && same(start - 1)) {
      runs_.at(start - 1, &r);
      start = std::max(r.location, limit.location);
    }
    while (stop < limit.end() && same(stop)) {
      runs_.at(stop, &r);
      stop = std::min(r.end(), limit.end());
    }
    *effectiveRange = overlap(rangeFromBounds(start, stop), limit);
    if (length() == 0) *effectiveRange = {0, 0};
  }
  return value;
}

void TextStorage::enumerateAttributes(Range16 range,
                                      const std::function<void(Range16, const Attributes&)>& visit) const {
  runs_.enumerate(range, [&](Range16 r, const AttributesPtr& a) {
    visit(r, *a);
    return true;
  });
}

void TextStorage::enumerateAttribute(const AttributeKey& key, Range16 range,
                                     const std::function<void(Range16, const AttributeValue*)>& visit) const {
  Range16 pending;
  // Points into a run's attribute set, so `visit` must not edit this storage during the walk.
  const AttributeValue* pendingValue = nullptr;
  bool havePending = false;
  runs_.enumerate(range, [&](Range16 r, const AttributesPtr& a) {
    const AttributeValue* v = a->find(key);
    // Runs of 2, 3 and 1 units with values x, x and none are reported as {0,5} with x, then {5,1}
    // with null.
    bool same = havePending && (v == nullptr) == (pendingValue == nullptr) && (!v || *v == *pendingValue);
    if (same) {
      pending.length += r.length;
    } else {
      if (havePending) visit(pending, pendingValue);
      pending = r;
      pendingValue = v;
      havePending = true;
    }
    return true;
  });
  // The last range has no successor to trigger its report, so it is delivered here.
  if (havePending) visit(pending, pendingValue);
}

AttributedString TextStorage::attributedSubstring(Range16 range) const {
  range = clampRange(range, length());
  AttributedString out;
  out.text = text_->substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
  out.runs = runs_.runsIn(range);
  return out;
}

void TextStorage::beginEditing() { ++editingLevel_; }

void TextStorage::endEditing() {
  // An end without a begin is ignored, which keeps the level from going negative.
  if (editingLevel_ == 0) return;
  if (--editingLevel_ == 0) processEditingIfNeeded();
}

void TextStorage::willReplaceCharacters(Range16 range, std::u16string_view replacement) {
  // Walks observers_ itself, not a copy, so an observer must not register or unregister from this
  // callback.
  for (TextStorageObserver* observer : observers_) observer->textStorageWillReplaceCharacters(*this, range, replacement);
}

// `oldRange` is in the text before the change and `delta` is the growth; the text and runs must
// already be updated, as the result is clamped to the new length.
void TextStorage::edited(unsigned mask, Range16 oldRange, int64_t delta) {
  // Attribute edits renew the stamp in noteChangedKey instead, so one that changes no value keeps
  // it.
  if ((mask & TextStorageEdit::kEditedCharacters) != 0) changeStamp_ = nextChangeStamp();
  Range16 fresh{oldRange.location, oldRange.length + delta};
  if (edit_.mask == 0) {
    edit_.editedRange = fresh;
    edit_.changeInLength = delta;
  } else {
    // Carry the pending range into the coordinates after this change, then join the new range.
    Range16 e = edit_.editedRange;
    // A pending range of 2 to 8, followed by replacing {4,2} with 5 units (delta 3), keeps start
    // 2, moves stop to 11 and covers the fresh 4 to 9: the result is {2,9}.
    int64_t start = e.location;
    int64_t stop = e.end();
    if (start >= oldRange.end()) {
      start += delta;
    } else if (start > oldRange.location) {
      // The start lay inside the replaced text, so it falls back to that text's beginning. With 5
      // to 8 pending, deleting {3,4} gives start 3 and stop 4.
      start = oldRange.location;
    }
    if (stop >= oldRange.end()) {
      stop += delta;
    } else if (stop > oldRange.location) {
      stop = fresh.end();
    }
    edit_.editedRange = unionRange(rangeFromBounds(start, std::max(start, stop)), fresh);
    edit_.changeInLength += delta;
  }
  edit_.mask |= mask;
  edit_.editedRange = clampRange(edit_.editedRange, length());
  if (editingLevel_ == 0) processEditingIfNeeded();
}

void TextStorage::processEditingIfNeeded() {
  // An edit made by an observer returns here while a step is running; it stays in edit_ instead of
  // starting a nested step.
  if (edit_.mask == 0 || processing_) return;
  processing_ = true;
  // Observers may add attributes while told "will"; those join this same step.
  std::vector<TextStorageObserver*> observers = observers_;
  ++editingLevel_;
  for (TextStorageObserver* o : observers) {
    // Checked again before the call, because an earlier observer may have removed this one and its
    // pointer may no longer be valid. Observers added during the step wait for the next one.
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
      o->textStorageWillProcessEditing(*this, edit_);
    }
  }
  --editingLevel_;
  // Copied and cleared before "did" runs, so observers all get the same finished step and their
  // own edits collect in an empty edit_.
  TextStorageEdit done = edit_;
  edit_ = {};
  for (TextStorageObserver* o : observers) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
      o->textStorageDidProcessEditing(*this, done);
    }
  }
  processing_ = false;
  // Edits made while observers were told "did" form a step of their own.
  if (edit_.mask != 0 && editingLevel_ == 0) processEditingIfNeeded();
}

// Adding an observer twice has no effect, so it is told once per step. The pointer is not owned:
// an observer must be removed before it is destroyed.
void TextStorage::addObserver(TextStorageObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void TextStorage::removeObserver(TextStorageObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace wrenloft::platform
