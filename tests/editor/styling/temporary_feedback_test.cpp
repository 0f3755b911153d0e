/*
 * Checks the quick Markdown feedback: cues laid as temporary attributes in the layout manager and,
 * for some reasons, fonts written into the text storage. A table probes single units for each
 * construct, and smaller tests cover clearing, the modes that switch feedback off and the split
 * between storage and layout manager. The last two tests run the same requests on two editors, one
 * with a memo that lets a pass skip lines already done and one without, and demand equal
 * attributes after each step.
 */
#include "editor/styling/temporary_feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
#include "platform/text/attributes.h"
#include "platform/unicode/lines.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
namespace attr = platform::attr;

// Records the ranges the layout manager was asked to redraw.
struct DisplayRecorder final : platform::LayoutManagerListener {
  void layoutManagerDidInvalidateDisplay(Range16 range) override { ranges.push_back(range); }
  void layoutManagerDidChangeHeight() override {}
  std::vector<Range16> ranges;
};

struct FeedbackFixture : testing::StylingFixture {
  explicit FeedbackFixture(std::u16string text) : StylingFixture(std::move(text)) {
    surface.clip.setBoundsSize({400, 300});
    coordinator->attach(&surface);
    surface.layoutManager().addListener(&display);
  }
  ~FeedbackFixture() {
    // display is destroyed before the surface in the base class, so the layout manager must let go
    // of it first; the coordinator then drops its pointer to the surface while that still exists.
    surface.layoutManager().removeListener(&display);
    coordinator->attach(nullptr);
  }
  // Passes no memo, so the pass does all its lines, which is why the comparison tests use it as
  // the reference. It hands over value itself: a flag set there counts without adopt().
  void apply(Range16 range, std::u16string_view reason) {
    applyTemporaryMarkdownFeedback(surface, range, reason, *coordinator, value);
  }
  const platform::Attributes& temporary(int64_t at) { return surface.layoutManager().temporaryAttributesAt(at); }
  bool anyTemporary() {
    bool found = false;
    surface.layoutManager().enumerateTemporaryAttributes({0, surface.length()},
                                                         [&](Range16, const platform::Attributes& a) {
                                                           if (!a.empty()) found = true;
                                                         });
    return found;
  }

  DisplayRecorder display;
};

// What one unit must carry as a temporary attribute; an absent value means the key is not laid.
struct Probe {
  int64_t at;
  platform::AttributeKey key;
  std::optional<platform::AttributeValue> value;
};

TEST(TemporaryMarkdownFeedback, LaysTheCuesOfEachConstructOverTheRequestedLines) {
  testing::stylingTestApplication();
  // Taken from a throwaway editor with the fixture's default font size of 16. The cases use the
  // same size, so their fonts must equal these.
  const MarkdownSourceStyle style = [] {
    FeedbackFixture f(u"x");
    return markdownSourceStyle(*f.coordinator);
  }();
  const platform::AttributeValue syntax = markdownSyntaxColor();
  const platform::AttributeValue delimiter = markdownDelimiterColor();
  const platform::AttributeValue code = style.codeFont;
  // A fence opened far before the requested line, beyond any bounded scan back.
  std::u16string farFence = u"```\n";
  while (farFence.size() < 100'004) farFence += u"plain prose line\n";
  const int64_t insideLine = static_cast<int64_t>(farFence.size());
  farFence += u"inside code\n";

  struct Case {
    const char* name;
    std::u16string text;
    Range16 request;
    std::vector<Probe> probes;
  };
  // Requests and probes count UTF-16 units from the start of the text. In the emphasis case 1 is
  // the i of it, 11 the b of bo, 21 the u of un, 31 the d of du, and 44 a closing tilde, which
  // must have no font. A request is widened to whole lines: in the last case {11, 0} lies in the
  // second line, units 8 to 15, so unit 8 gets its colour while 0 and 16 stay bare.
  const std::vector<Case> cases = {
      {"strikethrough colours its tildes and draws no line",
       u"~~gone~~\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax},
        {7, attr::kForegroundColor, syntax},
        {3, attr::kForegroundColor, std::nullopt},
        {3, attr::kStrikethroughStyle, std::nullopt}}},
      {"a lone tab-indented line far from the caret is code",
       u"prose\n\n\tcode line\n\nprose\n",
       {8, 3},
       {{8, attr::kFont, code}, {8, attr::kForegroundColor, syntax}, {0, attr::kFont, std::nullopt}}},
      {"a table row colours its bars and nothing else",
       u"| a | b |\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax},
        {4, attr::kForegroundColor, syntax},
        {8, attr::kForegroundColor, syntax},
        {2, attr::kForegroundColor, std::nullopt},
        {2, attr::kFont, std::nullopt}}},
      {"a heading is heavier in the heading font, its marker in the base font",
       u"## Title\n",
       {0, 0},
       {{3, attr::kStrokeWidth, kTemporaryHeadingStrokeWidth},
        {3, attr::kFont, style.headingFont},
        {0, attr::kForegroundColor, syntax},
        {0, attr::kFont, style.baseFont}}},
      {"a quote keeps its indent in the syntax colour, the marker quieter",
       u"  > quote\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax}, {2, attr::kForegroundColor, delimiter}, {5, attr::kForegroundColor, syntax}}},
      {"emphasis takes its font inside its markers, the markers the syntax colour",
       u"*it* and **bo** and _un_ and __du__ and ~~st~~\n",
       {0, 0},
       {{1, attr::kFont, platform::AttributeValue(style.italicFont)},
        {0, attr::kForegroundColor, syntax},
        {3, attr::kForegroundColor, syntax},
        {11, attr::kFont, platform::AttributeValue(style.boldFont)},
        {9, attr::kForegroundColor, syntax},
        {13, attr::kForegroundColor, syntax},
        {21, attr::kFont, platform::AttributeValue(style.italicFont)},
        {31, attr::kFont, platform::AttributeValue(style.boldFont)},
        {5, attr::kFont, std::nullopt},
        {44, attr::kFont, std::nullopt}}},
      {"inline code takes the code font on its backticks too",
       u"a `code` b\n",
       {0, 0},
       {{2, attr::kFont, code}, {2, attr::kForegroundColor, delimiter}, {4, attr::kForegroundColor, syntax}}},
      {"a fence opened 100,000 units earlier is seen", farFence, {insideLine + 2, 0},
       {{insideLine, attr::kFont, code}, {insideLine, attr::kForegroundColor, syntax}}},
      {"an empty request mid-line covers that line only",
       u"**one**\n**two**\n**three**\n",
       {11, 0},
       {{8, attr::kForegroundColor, syntax}, {0, attr::kForegroundColor, std::nullopt},
        {16, attr::kForegroundColor, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedbackFixture f(c.text);
    f.apply(c.request, u"textDidChange");
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(p.at);
      const platform::AttributeValue* laid = f.temporary(p.at).find(p.key);
      if (p.value) {
        ASSERT_NE(laid, nullptr) << p.key;
        EXPECT_EQ(*laid, *p.value) << p.key;
      } else {
        EXPECT_EQ(laid, nullptr) << p.key;
      }
    }
  }

  // The redraws stay inside the line and cover the cues it now draws (a colour and nothing
  // stored, so nothing else redraws them); the same feedback laid again redraws nothing.
  FeedbackFixture f(u"one\nleft | right\nthree\n");
  // Unit 6 lies in the second line, which covers units 4 to 16 with its break: 13 units, with the
  // bar at 9.
  f.apply({6, 0}, u"selectionJump");
  ASSERT_FALSE(f.display.ranges.empty());
  for (const Range16& r : f.display.ranges) EXPECT_TRUE((Range16{4, 13}).contains(r)) << r.location << "+" << r.length;
  EXPECT_TRUE(std::any_of(f.display.ranges.begin(), f.display.ranges.end(), [](Range16 r) {
    return r.contains({9, 1});
  })) << "the bar's colour";
  f.display.ranges.clear();
  f.apply({6, 0}, u"selectionJump");
  EXPECT_TRUE(f.display.ranges.empty());
}

TEST(TemporaryMarkdownFeedback, OnlyATextChangeClearsWhatEarlierFeedbackLaid) {
  for (const char16_t* reason : {u"textDidChange", u"scroll"}) {
    SCOPED_TRACE(std::u16string_view(reason).size());
    FeedbackFixture f(u"## Title\n");
    f.apply({0, 0}, u"selectionJump");
    ASSERT_NE(f.temporary(3).find(attr::kStrokeWidth), nullptr);
    // Without its marker the line is no heading any more, but the stroke width and colour laid on
    // Title are still there, now from unit 0. A pass that lays nothing new here shows whether the
    // old cues were cleared.
    f.surface.replaceCharacters({0, 3}, u"");  // now 'Title'
    f.apply({0, 0}, reason);
    const bool cleared = std::u16string_view(reason) == u"textDidChange";
    EXPECT_EQ(f.temporary(0).find(attr::kStrokeWidth) == nullptr, cleared);
    EXPECT_EQ(f.temporary(0).find(attr::kForegroundColor) == nullptr, cleared);
  }
}

TEST(TemporaryMarkdownFeedback, ChangesNothingInPlainModeUnderAmbientFocusOrItsOverlay) {
  for (int gate = 0; gate < 3; ++gate) {
    SCOPED_TRACE(gate);
    FeedbackFixture f(u"# Head\n**bold**\n");
    if (gate == 0) f.value.isPlainEditorMode = true;
    if (gate == 1) f.value.isAmbientFocusEnabled = true;
    if (gate == 2) f.coordinator->lastAmbientOverlayRange = Range16{0, 7};
    const int edits = f.surface.willProcessCount;
    // A selection jump would otherwise write fonts into the storage as well as lay colours, so
    // this one reason tests both sides. The range is the whole text, lines of 7 and 9 units.
    f.apply({0, 16}, u"selectionJump");
    EXPECT_FALSE(f.anyTemporary());
    EXPECT_EQ(f.surface.willProcessCount, edits);
    EXPECT_TRUE(f.display.ranges.empty());
  }
}

TEST(TemporaryMarkdownFeedback, OtherReasonsWriteTheFontsIntoTheStorageAndKeepColoursTemporary) {
  // Line starts are 0, 7, 18 and 24. The probes below read the H at 2, the bold text at 9, the tab
  // at 18, the italic text at 25 and the code at 30.
  FeedbackFixture f(u"# Head\n**bold** x\n\tcode\n*it* `co`\n");
  const MarkdownSourceStyle style = markdownSourceStyle(*f.coordinator);
  const platform::TextStorage& storage = f.surface.textStorage();

  // The colour step alone, for a keystroke: the storage is not edited at all.
  int edits = f.surface.willProcessCount;
  f.apply({0, f.surface.length()}, u"textDidChange");
  EXPECT_EQ(f.surface.willProcessCount, edits);
  EXPECT_EQ(storage.attributesAt(2).find(attr::kFont), nullptr);

  edits = f.surface.willProcessCount;
  f.apply({0, f.surface.length()}, u"selectionJump");
  EXPECT_EQ(f.surface.willProcessCount, edits + 1) << "one editing batch";
  EXPECT_EQ(*storage.attributesAt(2).get<platform::FontDescriptor>(attr::kFont), style.headingFont);
  EXPECT_EQ(*storage.attributesAt(9).get<platform::FontDescriptor>(attr::kFont), style.boldFont);
  EXPECT_EQ(*storage.attributesAt(25).get<platform::FontDescriptor>(attr::kFont), style.italicFont);
  EXPECT_EQ(*storage.attributesAt(30).get<platform::FontDescriptor>(attr::kFont), style.codeFont);
  EXPECT_EQ(*storage.attributesAt(18).get<platform::FontDescriptor>(attr::kFont), style.codeFont);
  EXPECT_NE(storage.attributesAt(18).find(attr::kParagraphStyle), nullptr) << "code keeps its indent";
  EXPECT_EQ(storage.attributesAt(2).find(attr::kForegroundColor), nullptr) << "the heading's colour stays temporary";
  EXPECT_EQ(storage.attributesAt(7).find(attr::kForegroundColor), nullptr) << "so do the bold markers'";
  EXPECT_NE(f.temporary(7).find(attr::kForegroundColor), nullptr);
}

// Attribute runs as (range, attributes) with equal neighbours joined, so two storages compare by
// what each unit carries whatever their run boundaries.
std::vector<std::pair<Range16, platform::Attributes>> joined(const platform::RunList& runs, int64_t length) {
  std::vector<std::pair<Range16, platform::Attributes>> out;
  runs.enumerate({0, length}, [&](Range16 r, const platform::AttributesPtr& a) {
    if (!out.empty() && out.back().second == *a) {
      out.back().first.length += r.length;
    } else {
      out.push_back({r, *a});
    }
    return true;
  });
  return out;
}
std::vector<std::pair<Range16, platform::Attributes>> joinedTemporary(platform::LayoutManager& layout, int64_t length) {
  std::vector<std::pair<Range16, platform::Attributes>> out;
  int64_t next = 0;
  layout.enumerateTemporaryAttributes({0, length}, [&](Range16 r, const platform::Attributes& a) {
    // Units with no temporary attributes may be left out, so the runs must also touch. {0, 3} and
    // {3, 2} with equal contents become {0, 5}, while {0, 3} and {5, 2} stay apart.
    if (!out.empty() && next == r.location && out.back().second == a) {
      out.back().first.length += r.length;
    } else {
      out.push_back({r, a});
    }
    next = r.end();
  });
  return out;
}

TEST(TemporaryMarkdownFeedback, PassesThatSkipLinesAlreadyDoneLeaveWhatFullPassesLeave) {
  // Every construct, and fences the cache and the feedback read differently (a no-break space
  // before the marker) so that the fence state at a range's start depends on where it starts.
  std::u16string text;
  const std::vector<std::u16string> lines = {
      u"# Heading one",     u"Prose with **bold** and *italic* and `code` here.",
      u"> quoted **line**", u"- [ ] task with a [link](http://x) and [^1]",
      u"| a | b |",          u"",
      u"---",               u"```",
      u"inside *fence*",    u"\u00A0```",
      u"after the odd fence", u"```",
      u"\tindented code",   u"~~strike~~ and __bold__ and _it_",
      u"## Heading two",    u"plain prose line",
  };
  // Each round has two plain fences and one behind a no-break space. A reader that takes only the
  // plain ones is outside a fence at the end of each round; one that counts all three is inside
  // after rounds one and three, so the two disagree from round to round.
  for (int round = 0; round < 4; ++round) {
    for (const std::u16string& line : lines) text += line + u"\n";
  }
  uint32_t seed = 2024;
  // A small generator on wrapping unsigned arithmetic, so the sequences repeat on every platform.
  // The low 8 bits are dropped because they cycle with a short period when the modulus is a power
  // of two. For n 0 it gives 0 and avoids the division.
  const auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  };
  {
    // Lines already done with nothing changed since: neither written nor redrawn again.
    FeedbackFixture f(text);
    TemporaryFeedbackMemo memo;
    applyTemporaryMarkdownFeedback(f.surface, {0, 400}, u"scroll", *f.coordinator, f.value, &memo);
    const int edits = f.surface.willProcessCount;
    const size_t redraws = f.display.ranges.size();
    applyTemporaryMarkdownFeedback(f.surface, {100, 250}, u"selectionJump", *f.coordinator, f.value, &memo);
    EXPECT_EQ(f.surface.willProcessCount, edits);
    EXPECT_EQ(f.display.ranges.size(), redraws);
  }
  const std::vector<std::u16string> insertions = {u"**", u"```\n", u"# ", u"\n", u"x", u"`", u"\u00A0```\n"};

  for (int sequence = 0; sequence < 12; ++sequence) {
    SCOPED_TRACE(sequence);
    // Both editors get the same requests, edits and resets; only the passes on skipping are given
    // the memo. A difference between the two therefore points to lines wrongly skipped.
    FeedbackFixture skipping(text), full(text);
    TemporaryFeedbackMemo memo;
    int64_t window = 0;
    int joins = 0;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(step);
      const int64_t n = full.surface.length();
      const uint32_t kind = rnd(20);
      // Of the 20 kinds, 0 to 15 run a pass, 16 and 17 edit the text, 18 writes a font straight
      // into the storage, and 19 either removes temporary attributes or changes the font size.
      if (kind < 16) {
        // Mostly a window that slides a little, as a scroll and its caret adjustment ask, now and
        // then one elsewhere.
        window = rnd(4) == 0 ? static_cast<int64_t>(rnd(static_cast<uint32_t>(n)))
                             : std::clamp<int64_t>(window + static_cast<int64_t>(rnd(160)) - 80, 0, n);
        const Range16 request{window, static_cast<int64_t>(rnd(kind < 7 ? 120 : 600))};
        const char16_t* reason = kind == 0 ? u"textDidChange" : kind < 10 ? u"scroll" : u"selectionJump";
        applyTemporaryMarkdownFeedback(skipping.surface, request, reason, *skipping.coordinator, skipping.value, &memo);
        full.apply(request, reason);
        // The memo reaching past the request's lines: this pass wrote only the lines it lacked.
        if (memo.lines.length > platform::lineRange(full.surface.textStorage().string(), platform::clampRange(request, n)).length) ++joins;
      } else if (kind < 18) {
        const auto at = static_cast<int64_t>(rnd(static_cast<uint32_t>(n)));
        const Range16 cut{at, static_cast<int64_t>(rnd(3))};
        const std::u16string& insert = insertions[rnd(static_cast<uint32_t>(insertions.size()))];
        // The memo is not told of the edit or of the changes below; the next pass has to notice by
        // itself that its lines are no longer done.
        for (FeedbackFixture* f : {&skipping, &full}) f->surface.replaceCharacters(cut, insert);
      } else if (kind < 19) {
        const Range16 r{static_cast<int64_t>(rnd(static_cast<uint32_t>(n))), 30};
        for (FeedbackFixture* f : {&skipping, &full}) {
          f->surface.textStorage().addAttribute(r, attr::kFont, markdownSourceStyle(*f->coordinator).codeFont);
        }
      } else if (rnd(2) == 0) {
        const Range16 r{static_cast<int64_t>(rnd(static_cast<uint32_t>(n))), 200};
        for (FeedbackFixture* f : {&skipping, &full}) removeTemporaryMarkdownAttributes(f->surface, r);
      } else {
        for (FeedbackFixture* f : {&skipping, &full}) {
          // Switches between 16 and 18, so fonts already written are out of date; adopt() hands
          // the size to the coordinator, where the style is read from.
          f->value.fontSize = f->value.fontSize == 16 ? 18 : 16;
          f->adopt();
        }
      }
      const int64_t length = full.surface.length();
      ASSERT_EQ(joined(skipping.surface.textStorage().runs(), length), joined(full.surface.textStorage().runs(), length));
      ASSERT_EQ(joinedTemporary(skipping.surface.layoutManager(), length),
                joinedTemporary(full.surface.layoutManager(), length));
    }
    // Guards the comparison itself: with a memo that is never used, both editors would run full
    // passes and agree without showing anything.
    EXPECT_GT(joins, 5) << "passes were joined to lines already done";
  }
}

TEST(TemporaryMarkdownFeedback, PagingThroughALongTextLeavesWhatFullPassesLeave) {
  // Far more lines than a page, with fences the cache and the feedback read differently, so a
  // page's fence state must come from the lines the memo already covers, however far they reach.
  std::u16string text;
  // Every third block, from 0, has a plain fence, the others have one behind a no-break space, and
  // blocks 1, 6, 11 and so on add a plain one. Ignoring the no-break kind, the fence of block 0
  // closes at block 1's second fence; counting it, it closes at block 1's first and the second
  // opens a new one.
  for (int block = 0; block < 40; ++block) {
    text += u"## Part " + std::u16string(1, static_cast<char16_t>(u'a' + block % 26)) + u"\n";
    text += u"Prose with **bold** and `code`, line one.\nAnd a second *line* of prose.\n";
    text += block % 3 == 0 ? u"```\ninside the fence\n" : u"\u00A0```\nmaybe inside\n";
    if (block % 5 == 1) text += u"```\n";
    text += u"\tindented\n\n";
  }
  // Comes to 4,514 units, so 40 presses of 250 or 200 and 30 of 220 run into the end and stay
  // there, while 60 of 37 reach only 2,220.
  const auto n = static_cast<int64_t>(text.size());
  struct Paging {
    const char* name;
    int64_t page;   // units a request spans
    int64_t step;   // units between one request and the next
    int presses;    // down, then as many up
  };
  const std::vector<Paging> table = {
      {"pages that overlap", 300, 250, 40},
      {"pages that meet", 200, 200, 40},
      {"pages with a gap", 150, 220, 30},
      {"small steps", 400, 37, 60},
  };
  for (const Paging& p : table) {
    SCOPED_TRACE(p.name);
    FeedbackFixture skipping(text), full(text);
    TemporaryFeedbackMemo memo;
    int64_t at = 0;
    for (int press = 0; press < 2 * p.presses; ++press) {
      SCOPED_TRACE(press);
      // The move comes before the request, so the first page begins one step in. Clamping holds
      // the position at the end or at 0 on the remaining presses.
      at = std::clamp<int64_t>(at + (press < p.presses ? p.step : -p.step), 0, n);
      const Range16 request = platform::clampRange({at, p.page}, n);
      // The caret's own pass after the scroll's, as a page press asks.
      for (const Range16 r : {request, platform::clampRange({at + p.page / 2, 1}, n)}) {
        // Each press makes two passes: the page, then one unit at its middle. For the first row
        // that is unit 150 of 300, within lines just done, so the memo can skip it.
        applyTemporaryMarkdownFeedback(skipping.surface, r, u"scroll", *skipping.coordinator, skipping.value, &memo);
        full.apply(r, u"scroll");
      }
      ASSERT_EQ(joined(skipping.surface.textStorage().runs(), n), joined(full.surface.textStorage().runs(), n));
      ASSERT_EQ(joinedTemporary(skipping.surface.layoutManager(), n), joinedTemporary(full.surface.layoutManager(), n));
    }
  }
}

}  // namespace
}  // namespace wrenloft
