/*
 * Checks how a TextStorage edits its text and attribute runs, what it reports to observers, and
 * when it shares or copies its character buffer. The table-driven tests apply an edit to a fresh
 * storage, then compare its plain text, a compact run string or the recorded step. Two randomized
 * tests compare two routes to one result: additions made singly against a batch, and random edits
 * against a model with one tag per unit. The sharing tests watch buffer addresses, stamps and
 * holder counts to tell a copy from an edit in place. They reuse the first block's helpers, since
 * a reopened unnamed namespace is the same one within a source file.
 */
#include "platform/text/text_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft::platform {
namespace {

// Builds a separate set on each call, so two calls with one name give sets equal by content but
// not by pointer. Tests that expect neighbours to merge therefore depend on a comparison of
// contents.
AttributesPtr tag(const char* name) { return makeAttributes(Attributes{{"tag", std::string(name)}}); }

// Runs as "text-length:tag" pieces, so a table can state them compactly.
std::string describeRuns(const TextStorage& storage) {
  // Equal tags side by side are not joined here: "2:A 1:A" means a run boundary lies between them
  // because some other attribute differs. A run without a tag prints "-", as in "4:-".
  std::string out;
  for (const AttributeRun& run : storage.runs().runsIn({0, storage.length()})) {
    const std::string* t = run.attributes->get<std::string>("tag");
    if (!out.empty()) out += ' ';
    out += std::to_string(run.length) + ':' + (t ? *t : "-");
  }
  return out;
}

// "aaa" tagged A, "bbb" B, "ccc" C.
void fillABC(TextStorage& s) {
  // Each insertion goes at the current end (0, 3, 6) and brings its own set, so nothing is
  // inherited and the boundaries lie at 3 and 6. The ranges in the tests below count on these
  // offsets.
  s.replaceCharacters({0, 0}, u"aaa", tag("A"));
  s.replaceCharacters({3, 0}, u"bbb", tag("B"));
  s.replaceCharacters({6, 0}, u"ccc", tag("C"));
}

// One row of the replacement table. The range refers to the nine units of fillABC before the edit
// and may reach outside them; the expected values describe the storage afterwards.
struct EditCase {
  const char* name;
  Range16 range;
  std::u16string text;
  const char* withTag;  // nullptr: inherit
  std::u16string expectedText;
  std::string expectedRuns;
};

TEST(TextStorageTest, ReplacingAcrossRunBoundariesKeepsRunsExact) {
  // Replacing {2, 3} removes one a and two b, and "yy" takes the set of the removed a: 2 + 2 units
  // of A, then 1 of B and 3 of C. {8, 100} shrinks to the last c, so "!" inherits C. {-5, 2} ends
  // before the text begins, so it becomes an empty range at 0 and deletes nothing.
  const std::vector<EditCase> cases = {
      {"insert inside a run inherits it", {1, 0}, u"xx", nullptr, u"axxaabbbccc", "5:A 3:B 3:C"},
      {"insert at a boundary inherits the run before", {3, 0}, u"x", nullptr, u"aaaxbbbccc", "4:A 3:B 3:C"},
      {"insert at the start inherits the first run", {0, 0}, u"x", nullptr, u"xaaabbbccc", "4:A 3:B 3:C"},
      {"replace takes the first replaced character's run", {2, 3}, u"yy", nullptr, u"aayybccc", "4:A 1:B 3:C"},
      {"delete across three runs joins the rest", {2, 5}, u"", nullptr, u"aacc", "2:A 2:C"},
      {"delete a whole middle run", {3, 3}, u"", nullptr, u"aaaccc", "3:A 3:C"},
      {"insert with own attributes splits a run", {4, 0}, u"zz", "Z", u"aaabzzbbccc", "3:A 1:B 2:Z 2:B 3:C"},
      {"replace with equal attributes merges neighbours", {3, 3}, u"q", "A", u"aaaqccc", "4:A 3:C"},
      {"range past the end is clamped", {8, 100}, u"!", nullptr, u"aaabbbcc!", "3:A 3:B 3:C"},
      {"negative location is clamped to the start", {-5, 2}, u"", nullptr, u"aaabbbccc", "3:A 3:B 3:C"},
  };
  for (const EditCase& c : cases) {
    TextStorage s;
    fillABC(s);
    // The two overloads differ in where the set comes from: given here, or inherited from the
    // surrounding text in the other branch.
    if (c.withTag) {
      s.replaceCharacters(c.range, c.text, tag(c.withTag));
    } else {
      s.replaceCharacters(c.range, c.text);
    }
    EXPECT_EQ(s.string(), c.expectedText) << c.name;
    EXPECT_EQ(describeRuns(s), c.expectedRuns) << c.name;
  }
}

TEST(TextStorageTest, AttributeEditsTouchOnlyTheirRange) {
  TextStorage s;
  fillABC(s);
  // Units 2 to 6 become bold, which cuts A after 2 units and C after 1. Unit 7 is the first one
  // past the range, hence the check on it below.
  s.addAttribute({2, 5}, "bold", true);
  EXPECT_EQ(describeRuns(s), "2:A 1:A 3:B 1:C 2:C");
  EXPECT_TRUE(s.attributesAt(2).contains("bold"));
  EXPECT_FALSE(s.attributesAt(7).contains("bold"));
  // The range also covers units that never had the key, which is harmless. Once the key is gone
  // the cut pieces are equal again and must join back into three runs.
  s.removeAttribute({0, 9}, "bold");
  EXPECT_EQ(describeRuns(s), "3:A 3:B 3:C");

  Range16 effective;
  // Units 1 to 7 get a set equal to the one "bbb" already has, so all seven form a single run, and
  // a lookup at 4 reports {1, 7}.
  s.setAttributes({1, 7}, tag("B"));
  EXPECT_EQ(describeRuns(s), "1:A 7:B 1:C");
  s.attributesAt(4, &effective);
  EXPECT_EQ(effective, (Range16{1, 7}));
}

TEST(TextStorageTest, AttributeAtReportsTheWidestRangeOfTheSameValue) {
  TextStorage s;
  fillABC(s);
  // The bold range crosses the tag boundaries at 3 and 6, so the value lies in three runs. The
  // reported range has to join them, since only the asked key counts and not the whole set.
  s.addAttribute({1, 7}, "bold", true);
  Range16 effective;
  const AttributeValue* v = s.attributeAt("bold", 4, &effective);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(effective, (Range16{1, 7}));
  // A missing value gives nullptr but still fills in the range over which it is missing, here only
  // unit 0.
  EXPECT_EQ(s.attributeAt("bold", 0, &effective), nullptr);
  EXPECT_EQ(effective, (Range16{0, 1}));
  // The last argument limits the search: the value spans {1, 7}, but the answer is cut to {3, 2}.
  s.attributeAt("bold", 4, &effective, {3, 2});
  EXPECT_EQ(effective, (Range16{3, 2}));
}

TEST(TextStorageTest, KeepsLineBreaksSurrogatesAndNoBreakSpacesAsGiven) {
  const std::u16string raw = u"a\r\nb\rc\u2028d\u2029e\u0085f\u00a0g\U0001F600h";
  std::u16string withLone = raw;
  withLone.push_back(u'\xD800');
  TextStorage s(withLone);
  s.replaceCharacters({static_cast<int64_t>(withLone.size()), 0}, u"!");
  EXPECT_EQ(s.string(), withLone + u"!");
  // Units 1 and 2 are the CR and LF, which must come out as two units and not as one normalized
  // line break.
  AttributedString sub = s.attributedSubstring({1, 2});
  EXPECT_EQ(sub.text, u"\r\n");
}

// Keeps copies of the edits in call order, so a test can examine them after the step is over. It
// changes nothing in the storage, unlike the Fixer further down.
struct RecordingObserver : TextStorageObserver {
  std::vector<std::pair<std::string, TextStorageEdit>> calls;
  void textStorageWillProcessEditing(TextStorage&, const TextStorageEdit& e) override { calls.push_back({"will", e}); }
  void textStorageDidProcessEditing(TextStorage&, const TextStorageEdit& e) override { calls.push_back({"did", e}); }
};

TEST(TextStorageTest, ReportsMaskRangeAndChangeInLengthPerProcessingStep) {
  // A character edit is expected to set both bits, even where the row names no changed keys; an
  // attribute edit sets only its own.
  constexpr unsigned kChars = TextStorageEdit::kEditedCharacters | TextStorageEdit::kEditedAttributes;
  constexpr unsigned kAttrs = TextStorageEdit::kEditedAttributes;
  struct Case {
    const char* name;
    std::function<void(TextStorage&)> edit;
    TextStorageEdit expected;
  };
  // Ranges are in coordinates after the step, so deleting {2, 4} reports the empty {2, 0} with a
  // change of -4. Edits in one batch report the smallest range covering them all.
  const std::vector<Case> cases = {
      {"insert",
       [](TextStorage& s) {
         s.replaceCharacters({2, 0}, u"xyz");
       },
       {kChars, {2, 3}, 3}},
      {"delete",
       [](TextStorage& s) {
         s.replaceCharacters({2, 4}, u"");
       },
       {kChars, {2, 0}, -4}},
      {"attributes only",
       [](TextStorage& s) {
         s.addAttribute({1, 3}, "k", true);
       },
       {kAttrs, {1, 3}, 0, {"k"}}},
      {"two inserts in one batch",
       [](TextStorage& s) {
         // The first insertion touches {0, 2} and the second {8, 2}; their union is {0, 10},
         // including the untouched units between them, and the length grows by 2 + 2.
         s.beginEditing();
         s.replaceCharacters({0, 0}, u"ab");
         s.replaceCharacters({8, 0}, u"cd");
         s.endEditing();
       },
       {kChars, {0, 10}, 4}},
      {"nested batches process once, insert then delete inside it",
       [](TextStorage& s) {
         // Only the outermost endEditing processes. The insertion marks {3, 4}, deleting two units
         // inside it shrinks that to {3, 2}, and the attribute at {0, 1} widens it to {0, 5}. The
         // change in length is 4 - 2 = 2.
         s.beginEditing();
         s.beginEditing();
         s.replaceCharacters({3, 0}, u"xxxx");
         s.endEditing();
         s.replaceCharacters({4, 2}, u"");
         s.addAttribute({0, 1}, "k", true);
         s.endEditing();
       },
       {kChars, {0, 5}, 2, {"k"}}},
      {"attribute edit then insert before it shifts the range",
       [](TextStorage& s) {
         // The marked {6, 2} moves to {8, 2} when two units go in before it; joined with the
         // inserted {0, 2} it becomes {0, 10}.
         s.beginEditing();
         s.addAttribute({6, 2}, "k", true);
         s.replaceCharacters({0, 0}, u"zz");
         s.endEditing();
       },
       {kChars, {0, 10}, 2, {"k"}}},
  };
  for (const Case& c : cases) {
    TextStorage s(u"abcdefghi");
    RecordingObserver o;
    // Attached only after the text is set, so the recording holds the case's edit and nothing from
    // the setup.
    s.addObserver(&o);
    c.edit(s);
    ASSERT_EQ(o.calls.size(), 2u) << c.name;
    EXPECT_EQ(o.calls[0].first, "will") << c.name;
    EXPECT_EQ(o.calls[1].first, "did") << c.name;
    // Only the "did" report is compared, because observers may still add to the edit during
    // "will".
    EXPECT_EQ(o.calls[1].second, c.expected) << c.name;
    s.removeObserver(&o);
  }
}

TEST(TextStorageTest, StepsNameTheKeysTheyReallyChanged) {
  const Attributes base{{attr::kFont, FontDescriptor{"A", 12}}, {attr::kForegroundColor, Color::white(0)}};
  struct Case {
    const char* name;
    std::function<void(TextStorage&)> edit;
    std::vector<AttributeKey> keys;
    bool onlyColors;
  };
  const std::vector<Case> cases = {
      {"the same values again change nothing",
       [&](TextStorage& s) {
         // None of these calls alters a value, and the removed key was never present. The step is
         // still processed and reported, with no keys named, and an empty key list counts as
         // having changed only colours.
         s.beginEditing();
         s.setAttributes({0, 4}, base);
         s.addAttribute({0, 4}, attr::kFont, FontDescriptor{"A", 12});
         s.addAttributes({2, 4}, Attributes{{attr::kForegroundColor, Color::white(0)}});
         s.removeAttribute({0, 9}, attr::kBackgroundColor);
         s.endEditing();
       },
       {},
       true},
      {"a new colour and a removed one",
       [](TextStorage& s) {
         s.beginEditing();
         s.addAttribute({1, 2}, attr::kBackgroundColor, Color::white(1));
         s.removeAttribute({0, 9}, attr::kForegroundColor);
         s.endEditing();
       },
       {attr::kBackgroundColor, attr::kForegroundColor},
       true},
      {"replacing the set names what differs, not what stays",
       [](TextStorage& s) {
         // The foreground colour is equal in the old and new sets, so only the font is named, and
         // a font change is not a colour change.
         s.setAttributes({0, 9},
                         Attributes{{attr::kFont, FontDescriptor{"B", 12}}, {attr::kForegroundColor, Color::white(0)}});
       },
       {attr::kFont},
       false},
  };
  for (const Case& c : cases) {
    TextStorage s(u"abcdefghi", makeAttributes(base));
    RecordingObserver o;
    s.addObserver(&o);
    c.edit(s);
    ASSERT_EQ(o.calls.size(), 2u) << c.name;
    EXPECT_EQ(o.calls[1].second.changedKeys, c.keys) << c.name;
    EXPECT_EQ(o.calls[1].second.changedOnlyColors(), c.onlyColors) << c.name;
    s.removeObserver(&o);
  }
}

TEST(TextStorageTest, AttributesAddedWhileWillProcessJoinTheSameStep) {
  // Edits the storage from inside the "will" callback. Its addition must become part of the
  // running step instead of starting another, so the count of "did" calls has to stay at one.
  struct Fixer : TextStorageObserver {
    int dids = 0;
    void textStorageWillProcessEditing(TextStorage& s, const TextStorageEdit& e) override {
      if (e.editedCharacters()) s.addAttribute(e.editedRange, "fixed", true);
    }
    void textStorageDidProcessEditing(TextStorage&, const TextStorageEdit&) override { ++dids; }
  } fixer;
  TextStorage s(u"abc");
  s.addObserver(&fixer);
  // The insertion makes the edited range {1, 1}, so the observer marks the new unit and leaves
  // unit 0 alone.
  s.replaceCharacters({1, 0}, u"Z");
  EXPECT_EQ(fixer.dids, 1);
  EXPECT_TRUE(s.attributesAt(1).contains("fixed"));
  EXPECT_FALSE(s.attributesAt(0).contains("fixed"));
}

TEST(TextStorageTest, EnumerateAttributeJoinsRunsOfEqualValue) {
  TextStorage s;
  fillABC(s);
  // Bold covers "aaa" and two b, so there are boundaries at 3, 5 and 6, but only the one at 5
  // changes this key. The stretch without the key is visited too, with a null value.
  s.addAttribute({0, 5}, "bold", true);
  std::vector<std::pair<Range16, bool>> seen;
  s.enumerateAttribute("bold", {0, 9}, [&](Range16 r, const AttributeValue* v) { seen.push_back({r, v != nullptr}); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<Range16, bool>{{0, 5}, true}));
  EXPECT_EQ(seen[1], (std::pair<Range16, bool>{{5, 4}, false}));
}

TEST(TextStorageTest, DictionaryValuesCompareByContentAndKeepNullMarkers) {
  Attributes saved{{attr::kBackgroundColor, NullMarker{}}, {attr::kUnderlineStyle, int64_t{1}}};
  TextStorage s(u"abcdef");
  // The two calls build separate dictionary values from the same contents, so the single run
  // expected below proves that they compare by content.
  s.addAttribute({0, 3}, "original", dictionaryValue(saved));
  s.addAttribute({3, 3}, "original", dictionaryValue(saved));
  EXPECT_EQ(s.runs().runCount(), 1u);  // equal dictionaries merge into one run
  const auto* dict = s.attributesAt(4).get<AttributeDictionary>("original");
  ASSERT_NE(dict, nullptr);
  // A stored NullMarker is a value that can be found, which keeps it distinct from a key that is
  // absent.
  EXPECT_NE(dict->attributes->get<NullMarker>(attr::kBackgroundColor), nullptr);
}

// Runs with equal neighbours joined: what each unit carries, whatever the run boundaries.
std::vector<std::pair<int64_t, Attributes>> joinedRuns(const std::vector<AttributeRun>& runs) {
  // Compares the sets themselves and not their pointers, and copies them into the result. Two run
  // lists that give the units the same attributes thus come out equal even if they are cut
  // differently.
  std::vector<std::pair<int64_t, Attributes>> out;
  for (const AttributeRun& r : runs) {
    if (!out.empty() && out.back().second == *r.attributes) {
      out.back().first += r.length;
    } else {
      out.push_back({r.length, *r.attributes});
    }
  }
  return out;
}

TEST(TextStorageTest, AdditionsInOneGoLeaveWhatAddingThemOneByOneLeaves) {
  // Sets from a small pool, so additions overlap, repeat values already there and share keys.
  const std::vector<AttributesPtr> pool = {
      makeAttributes({{attr::kForegroundColor, Color::white(0)}}),
      makeAttributes({{attr::kForegroundColor, Color::white(1)}}),
      makeAttributes({{attr::kFont, FontDescriptor{"A", 12}}, {attr::kForegroundColor, Color::white(0)}}),
      makeAttributes({{attr::kFont, FontDescriptor{"B", 12}}, {attr::kStrikethroughStyle, int64_t{1}}}),
      makeAttributes({{attr::kBackgroundColor, Color::white(0.5)}}),
      tag("A"),
  };
  // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
  // The shift drops the low bits, which repeat with short periods in a generator of this kind.
  uint32_t seed = 99;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    const std::u16string text(40 + rnd(60), u'x');
    const int64_t n = static_cast<int64_t>(text.size());
    // The same starting runs in both, some of them already holding pool values.
    std::vector<std::pair<Range16, AttributesPtr>> start;
    // Braced lists are evaluated left to right, so the order of the draws does not depend on the
    // compiler. The 6 is the size of the pool and has to follow it if sets are added or removed.
    for (int i = rnd(8); i > 0; --i) start.push_back({{rnd(static_cast<uint32_t>(n)), rnd(20)}, pool[rnd(6)]});
    std::vector<std::pair<Range16, AttributesPtr>> added;
    for (int i = rnd(30); i > 0; --i) {
      // Now and then a range that reaches past the end or starts outside the text.
      const int64_t at = static_cast<int64_t>(rnd(static_cast<uint32_t>(n + 4))) - 2;
      // Locations run from -2 to n + 1, so both kinds of clamping are exercised. Most lengths stay
      // below 8; about a third of them may go up to 39 and overlap many earlier ranges.
      added.push_back({{at, rnd(rnd(3) == 0 ? 40 : 8)}, pool[rnd(6)]});
    }
    TextStorage one(text), batch(text);
    for (TextStorage* s : {&one, &batch}) {
      for (const auto& [range, a] : start) s->setAttributes(range, a);
    }
    RecordingObserver seenOne, seenBatch;
    one.addObserver(&seenOne);
    batch.addObserver(&seenBatch);
    // The single additions are wrapped in one batch so that both storages process one step and
    // their reports can be compared directly.
    one.beginEditing();
    for (const auto& [range, a] : added) one.addAttributes(range, *a);
    one.endEditing();
    AttributeAdditions additions;
    for (const auto& [range, a] : added) additions.add(range, a);
    // Runs and stamp are taken after the starting runs are in place, so the later comparison sees
    // only what the additions did.
    const std::vector<AttributeRun> was = batch.runs().runsIn({0, n});
    const uint64_t stamp = batch.changeStamp();
    batch.beginEditing();
    batch.addAttributes(additions);
    batch.endEditing();

    ASSERT_EQ(batch.runs().runsIn({0, n}), one.runs().runsIn({0, n})) << "round " << round;
    // The stamp moves exactly when some unit's attributes changed.
    ASSERT_EQ(batch.changeStamp() != stamp, joinedRuns(batch.runs().runsIn({0, n})) != joinedRuns(was))
        << "round " << round;
    ASSERT_EQ(batch.runs().runCount(), one.runs().runCount()) << "round " << round;
    ASSERT_EQ(seenBatch.calls.size(), seenOne.calls.size()) << "round " << round;
    // The list of additions may be empty, so the recording may be too, and back() on an empty
    // vector is undefined.
    if (!seenOne.calls.empty()) {
      ASSERT_EQ(seenBatch.calls.back().second, seenOne.calls.back().second) << "round " << round;
    }
  }
}

TEST(TextStorageTest, ManyRunsStayConsistentUnderRandomEdits) {
  // A reference model (one tag per unit) checked after every edit.
  TextStorage s;
  // The model holds the text and one tag number per unit. Both have to be changed together on each
  // edit so that index i means the same unit in either.
  std::u16string model;
  std::vector<int> tags;
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    int64_t len = s.length();
    int64_t at = rnd(static_cast<uint32_t>(len + 1));
    // The range is kept inside the text, at most 20 units long, because the model does no
    // clamping. An empty range is possible, and so is an insertion at the very end.
    int64_t n = rnd(static_cast<uint32_t>(std::min<int64_t>(len - at, 20) + 1));
    int t = static_cast<int>(rnd(4));
    std::string name(1, static_cast<char>('A' + t));
    // About one step in three only retags a range; the others replace text with 0 to 7 new units
    // carrying their own tag.
    if (rnd(3) == 0) {
      s.setAttributes({at, n}, tag(name.c_str()));
      for (int64_t i = at; i < at + n; ++i) tags[static_cast<size_t>(i)] = t;
    } else {
      std::u16string ins(rnd(8), u'x');
      s.replaceCharacters({at, n}, ins, tag(name.c_str()));
      model.replace(static_cast<size_t>(at), static_cast<size_t>(n), ins);
      tags.erase(tags.begin() + at, tags.begin() + at + n);
      tags.insert(tags.begin() + at, ins.size(), t);
    }
    ASSERT_EQ(s.string(), model);
    // Runs and characters are stored apart, so their lengths could drift; checking at each step
    // stops at the edit that caused it. The tags themselves are compared once, after the last
    // step.
    ASSERT_EQ(s.runs().length(), s.length());
  }
  int64_t i = 0;
  for (const AttributeRun& run : s.runs().runsIn({0, s.length()})) {
    // The index i is not reset between runs, so it walks the whole text while k counts within one
    // run.
    for (int64_t k = 0; k < run.length; ++k, ++i) {
      ASSERT_EQ(*run.attributes->get<std::string>("tag"), std::string(1, static_cast<char>('A' + tags[i])));
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform

namespace wrenloft::platform {
namespace {

// Each way of changing the storage's text, applied to "aaabbbccc" tagged A, B, C.
struct SharingEdit {
  const char* name;
  std::function<void(TextStorage&)> apply;
  std::u16string expected;
};

std::vector<SharingEdit> sharingEdits() {
  return {
      {"insertion", [](TextStorage& s) { s.replaceCharacters({3, 0}, u"xy"); }, u"aaaxybbbccc"},
      {"deletion", [](TextStorage& s) { s.replaceCharacters({2, 5}, u""); }, u"aacc"},
      {"replacement with a tag", [](TextStorage& s) { s.replaceCharacters({0, 9}, u"z", tag("Z")); }, u"z"},
      {"attributed replacement",
       [](TextStorage& s) { s.replaceCharacters({9, 0}, AttributedString::plain(u"dd", tag("D"))); }, u"aaabbbcccdd"},
      {"whole text taken over", [](TextStorage& s) { s.setAttributedString(AttributedString::plain(u"new")); },
       u"new"},
      {"whole text copied",
       [](TextStorage& s) {
         // A named const object cannot be moved from, so this row covers the copying route, while
         // the temporary in the row above can be taken over.
         const AttributedString text = AttributedString::plain(u"copied");
         s.setAttributedString(text);
       },
       u"copied"},
      {"shared text adopted", [](TextStorage& s) { s.setSharedString(SharedText(u"adopted"), tag("S")); },
       u"adopted"},
  };
}

TEST(TextStorageSharingTest, AHandedOutTextStaysAsItWasWhileTheStorageEditsOn) {
  for (const SharingEdit& edit : sharingEdits()) {
    TextStorage storage;
    fillABC(storage);
    const std::string runsBefore = describeRuns(storage);
    // Holding this snapshot during the edit is the point of the test: the storage must move to
    // another buffer before it writes.
    const SharedText before = storage.sharedString();
    EXPECT_EQ(before.data(), storage.string().data()) << edit.name << ": handed out without a copy";

    edit.apply(storage);
    EXPECT_EQ(before, u"aaabbbccc") << edit.name;
    EXPECT_EQ(storage.string(), edit.expected) << edit.name;
    EXPECT_EQ(storage.length(), static_cast<int64_t>(edit.expected.size())) << edit.name;

    // The same edits on a storage that never shared its text end with the same text and runs.
    TextStorage alone;
    // The control storage goes through the same edit with no snapshot held, so differing runs
    // would show that sharing influences the result.
    fillABC(alone);
    edit.apply(alone);
    EXPECT_EQ(describeRuns(storage), describeRuns(alone)) << edit.name;
    EXPECT_EQ(runsBefore, "3:A 3:B 3:C");

    // A second edit goes on from the edited text, and the first snapshot still holds.
    const SharedText after = storage.sharedString();
    storage.replaceCharacters({0, 0}, u">");
    EXPECT_EQ(after, edit.expected) << edit.name;
    EXPECT_EQ(storage.string(), u">" + edit.expected) << edit.name;
    EXPECT_EQ(before, u"aaabbbccc") << edit.name;
  }
}

TEST(TextStorageSharingTest, OnlyTheFirstEditAfterSharingCopiesAndAttributeEditsNever) {
  TextStorage storage(u"hello world", tag("A"));
  const SharedText shared = storage.sharedString();

  // These edits change runs only. A snapshot taken afterwards still has the same buffer, so
  // styling a large shared text costs no copy of its characters.
  storage.setAttributes({0, 5}, tag("B"));
  storage.addAttribute({6, 5}, "tag", std::string("C"));
  storage.removeAttribute({0, 2}, "tag");
  EXPECT_TRUE(storage.sharedString().sharesBufferWith(shared)) << "attribute edits leave the characters shared";

  // The first character edit while shared makes the copy. Its address is noted so that the two
  // insertions below, at the start and at the end, can be shown to stay in the same buffer.
  storage.replaceCharacters({5, 0}, u",");
  const char16_t* detached = storage.string().data();
  EXPECT_NE(detached, shared.data());
  EXPECT_EQ(shared.buffer().use_count(), 1) << "the storage lets go of the shared text";
  storage.replaceCharacters({0, 0}, u"\u00BB");
  storage.replaceCharacters({storage.length(), 0}, u"!");
  EXPECT_EQ(storage.string(), u"\u00BBhello, world!");
  EXPECT_EQ(storage.string().data(), detached) << "the copy has room for the keys that follow";
  EXPECT_EQ(shared, u"hello world");

  // Nobody shares the text now: it is edited where it is, unless it came from outside.
  const std::u16string& text = storage.string();
  storage.replaceCharacters({0, 1}, u"");
  EXPECT_EQ(&storage.string(), &text);

  SharedText outside(u"from outside");
  // The address is noted before the move, because the moved-from object can no longer be asked for
  // it.
  const char16_t* outsideCharacters = outside.data();
  storage.setSharedString(std::move(outside), tag("O"));
  EXPECT_EQ(storage.string().data(), outsideCharacters);
  EXPECT_EQ(describeRuns(storage), "12:O");
  storage.replaceCharacters({0, 0}, u"x");
  EXPECT_EQ(storage.string(), u"xfrom outside");
  EXPECT_EQ(describeRuns(storage), "13:O");
}

// A text adopted from outside becomes the storage's own without a visible change: same
// characters, runs and stamp, the outside holder's text untouched by the edits that follow, and
// those edits made in place in the storage's copy. A text already its own is left where it is.
TEST(TextStorageSharingTest, TakingOwnershipOfAnAdoptedTextChangesNothingButWhereItLives) {
  SharedText outside(u"adopted text");
  TextStorage storage;
  storage.setSharedString(outside, tag("O"));
  // Retagging the first 7 of 12 units gives the runs 7:P 5:O, so the comparison after the takeover
  // covers a boundary and not just one run.
  storage.addAttribute({0, 7}, "tag", std::string("P"));
  EXPECT_TRUE(storage.isSharingGivenText());
  const uint64_t stamp = storage.changeStamp();
  const std::string runs = describeRuns(storage);

  storage.takeOwnershipOfText();
  EXPECT_FALSE(storage.isSharingGivenText());
  EXPECT_NE(storage.string().data(), outside.data()) << "a copy of its own";
  EXPECT_EQ(storage.string(), u"adopted text");
  EXPECT_EQ(storage.changeStamp(), stamp);
  EXPECT_EQ(describeRuns(storage), runs);

  const char16_t* own = storage.string().data();
  storage.takeOwnershipOfText();
  EXPECT_EQ(storage.string().data(), own) << "already its own: not copied again";
  // Three separate appends, as from typing; a reallocation in any of them would show up as a
  // different address below.
  for (int i = 0; i < 3; ++i) storage.replaceCharacters({storage.length(), 0}, u"!");
  EXPECT_EQ(storage.string().data(), own) << "the copy has room for the keys that follow";
  EXPECT_EQ(storage.string(), u"adopted text!!!");
  EXPECT_EQ(outside, u"adopted text");

  // Nothing to take over in a text the storage made itself, or once an edit has copied it.
  TextStorage made(u"made here", tag("M"));
  EXPECT_FALSE(made.isSharingGivenText());
  made.setSharedString(SharedText(u"given"), tag("G"));
  // This edit already moves the given text into a buffer of the storage's own, so the takeover
  // below finds nothing to do and the address stays the same.
  made.replaceCharacters({0, 0}, u"x");
  EXPECT_FALSE(made.isSharingGivenText());
  const char16_t* edited = made.string().data();
  made.takeOwnershipOfText();
  EXPECT_EQ(made.string().data(), edited);
  EXPECT_EQ(made.string(), u"xgiven");
}

// A text handed over stays as it was for its holder, and the storage goes on in a copy of its
// own: written into the buffer handed over the time before once its holder has let that go, and
// never into a buffer someone still holds. Characters, runs and stamp do not change.
TEST(TextStorageSharingTest, AHandedOverBufferIsWrittenAgainOnlyOnceItsHolderLetItGo) {
  TextStorage storage;
  storage.setSharedString(SharedText(u"first"), tag("T"));
  storage.takeOwnershipOfText();  // a buffer of its own, with room for typing
  const uint64_t stamp = storage.changeStamp();
  // An optional, so that the holder can let go at a chosen moment with reset().
  std::optional<SharedText> held = storage.handOverText();
  EXPECT_EQ(held->data(), storage.string().data()) << "handed over, not copied";
  // The only buffer handed over so far is still held, so the storage has to continue in a
  // different one.
  storage.takeOwnershipOfText();
  EXPECT_NE(storage.string().data(), held->data());
  EXPECT_EQ(storage.changeStamp(), stamp);
  EXPECT_EQ(describeRuns(storage), "5:T");
  const char16_t* firstBuffer = held->data();
  storage.replaceCharacters({5, 0}, u" second");
  EXPECT_EQ(held->str(), u"first");

  // The holder takes the newer text and lets the first go.
  SharedText second = storage.handOverText();
  // Letting go has to come before the takeover: while the first text is held, its buffer cannot be
  // written again. The address noted earlier is then the one the storage returns to.
  held.reset();
  storage.takeOwnershipOfText();
  EXPECT_EQ(storage.string().data(), firstBuffer) << "the copy goes where the first text was";
  EXPECT_EQ(storage.string(), u"first second");
  storage.replaceCharacters({0, 0}, u"x");
  EXPECT_EQ(second, u"first second");

  // A second holder keeps the second text: its buffer is never written again.
  const SharedText kept = second;
  // This assignment drops one holder of the second text, but the copy in "kept" remains, so that
  // buffer is not free. The takeover must avoid it as well as the one just handed over.
  second = storage.handOverText();
  storage.takeOwnershipOfText();
  EXPECT_NE(storage.string().data(), kept.data());
  EXPECT_NE(storage.string().data(), second.data());
  storage.replaceCharacters({0, 0}, u"y");
  EXPECT_EQ(kept, u"first second");
  EXPECT_EQ(second, u"xfirst second");
  EXPECT_EQ(storage.string(), u"yxfirst second");
}

}  // namespace
}  // namespace wrenloft::platform
