/*
 * Tests how style requests are merged, delayed, refused and cancelled before they reach the
 * handler, and which range is restyled at once after a search change. A request that passes the
 * gates joins a pending range on the coordinator, local apart from full, and a queued work item
 * later hands that range to styleHandler. The fixture replaces the handler with a recorder, so no
 * text is styled and whatever the real handler would consume stays set. The signature and
 * restyle-range tests call their functions directly and need no queue.
 */
#include "editor/styling/style_scheduling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_update_pass.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Scope = LatencyStylePassScope;

// The scheduler in front of a handler that only records what reaches it.
struct SchedulerFixture : testing::StylingFixture {
  // What the handler saw. editLocal is read from the coordinator during the call, because the flag
  // is raised only while the item runs.
  struct Call {
    std::optional<Range16> range;
    Scope scope;
    bool editLocal;
    bool operator==(const Call&) const = default;
  };

  explicit SchedulerFixture(int64_t length = 1'000)
      : StylingFixture(std::u16string(static_cast<size_t>(length), u'a')) {
    value.markLatencyStylePass = [this](Scope scope, double, std::optional<double>, std::optional<double>,
                                        std::optional<std::u16string>) {
      // Refusals arrive as passes with the skipped scope; other reports are ignored.
      if (scope == Scope::skipped) ++skipped;
    };
    adopt();
    coordinator->attach(&surface);
    // Set after attaching, and called by the scheduler in place of the real handler.
    coordinator->styleHandler = [this](std::optional<Range16> range, Scope scope) {
      calls.push_back({range, scope, coordinator->isExecutingEditLocalPersistentStylePass});
    };
  }
  ~SchedulerFixture() { coordinator->attach(nullptr); }
  // Takes the reset last so that it can default to false; the scheduler itself expects it before
  // the edit-local flag.
  void request(std::optional<Range16> range, Scope scope, bool editLocal, double delay, bool baseReset = false) {
    schedulePersistentStylePass(*coordinator, range, scope, baseReset, editLocal, delay);
  }

  std::vector<Call> calls;
  int skipped = 0;
};

TEST(StyleScheduling, ABurstOfLocalRequestsGivesOnePassOverTheirUnion) {
  SchedulerFixture f;
  f.request(Range16{10, 5}, Scope::local, true, 0.02, true);
  f.queue.advance(0.01);
  f.request(Range16{40, 2}, Scope::local, true, 0.02, false);
  // The total is now 0.025 s: past the first request's 0.02 s but short of 0.03 s, when the second
  // falls due.
  f.queue.advance(0.015);
  EXPECT_TRUE(f.calls.empty()) << "the delay runs from the latest request";
  f.queue.advance(0.01);
  ASSERT_EQ(f.calls.size(), 1u);
  // 10-15 and 40-42 join into 10-42, a length of 32, gap included.
  EXPECT_EQ(f.calls[0], (SchedulerFixture::Call{Range16{10, 32}, Scope::local, true}));
  EXPECT_TRUE(f.coordinator->pendingLocalStyleRequiresBaseReset) << "the handler, not the item, consumes the reset";
  EXPECT_FALSE(f.coordinator->isExecutingEditLocalPersistentStylePass);
  // The second request replaced the first one's item, so none is left to run again.
  EXPECT_EQ(f.queue.pendingCount(), 0u);
}

TEST(StyleScheduling, DelaysDecideWhenEachKindRuns) {
  {
    SchedulerFixture f;
    f.request(Range16{0, 4}, Scope::local, true, 0);
    EXPECT_EQ(f.calls.size(), 1u) << "a local request without delay runs inside the call";
    EXPECT_FALSE(f.coordinator->localStyleWorkItem);
  }
  {
    SchedulerFixture f;
    f.request(Range16{0, 4}, Scope::local, false, 0.001);
    // The requested 0.001 s is raised to 0.01 s, so nothing runs at 0.0095 s and the item runs by
    // 0.0105 s.
    f.queue.advance(0.0095);
    EXPECT_TRUE(f.calls.empty()) << "local items wait at least 0.01 s";
    f.queue.advance(0.001);
    EXPECT_EQ(f.calls.size(), 1u);
  }
  {
    SchedulerFixture f;
    f.request(std::nullopt, Scope::full, false, 0);
    EXPECT_TRUE(f.calls.empty()) << "a full request never runs inside the call";
    // One turn without moving the clock is enough, since the delay was zero.
    f.queue.runOneTurn();
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0], (SchedulerFixture::Call{std::nullopt, Scope::full, false}));
  }
}

TEST(StyleScheduling, ARangelessVisibleRequestCarriesThePendingFullRange) {
  SchedulerFixture f;
  f.request(Range16{0, 100}, Scope::full, false, 0.05);
  // Brings no range of its own, so it takes over the pending 0-100, while the scope of this later
  // request wins.
  f.request(std::nullopt, Scope::visible, false, 0.04);
  f.queue.advance(0.1);
  ASSERT_EQ(f.calls.size(), 1u) << "one item serves full and visible requests";
  EXPECT_EQ(f.calls[0], (SchedulerFixture::Call{Range16{0, 100}, Scope::visible, false}));
}

TEST(StyleScheduling, CancellingRunsNothingAndDropsTheResetWish) {
  SchedulerFixture f;
  f.request(Range16{0, 5}, Scope::local, true, 0.05, true);
  f.request(Range16{0, 5}, Scope::full, false, 0.05);
  cancelPendingStyleWork(*f.coordinator);
  // Long past both delays, so an item that survived the cancel would have run by now.
  f.queue.advance(1);
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.coordinator->pendingLocalStyleRequiresBaseReset);
  EXPECT_FALSE(f.coordinator->pendingLocalStyleRange);
  EXPECT_FALSE(f.coordinator->pendingFullStyleRange);
}

TEST(StyleScheduling, GatesRefuseWhatLongTextsAndPlainModeMayNotRun) {
  struct Case {
    const char* behaviour;
    int64_t knownLength;
    bool plain;
    bool debug;
    Scope scope;
    bool editLocal;
    bool scheduled;
  };
  // The limit of 200,000 counts as long. From there on, or with the debug switch set, a request
  // must be both local and edit-local to be taken.
  const Case cases[] = {
      {"plain mode refuses everything", 100, true, false, Scope::local, true, false},
      {"199,999 units still take a full request", 199'999, false, false, Scope::full, false, true},
      {"200,000 units refuse a request that is not edit-local", 200'000, false, false, Scope::full, false, false},
      {"200,000 units take typing's local request", 200'000, false, false, Scope::local, true, true},
      {"200,000 units refuse typing's full request", 200'000, false, false, Scope::full, true, false},
      {"the debug switch refuses a full request at 100 units", 100, false, true, Scope::full, false, false},
      {"the debug switch takes typing's local request", 100, false, true, Scope::local, true, true},
      {"the debug switch refuses a multi-line paste's full request", 100, false, true, Scope::full, true, false},
  };
  for (const Case& c : cases) {
    SchedulerFixture f;
    // The text itself has 1,000 units; the gates go by this stored length, so long documents need
    // not be built.
    f.coordinator->lastKnownTextLength = c.knownLength;
    f.coordinator->isPlainEditorMode = c.plain;
    f.coordinator->isDebugDisableFullStylePassWhileTyping = c.debug;
    f.request(Range16{0, 5}, c.scope, c.editLocal, 0.05);
    // The queue is not advanced, so an accepted request is still waiting when it is counted.
    EXPECT_EQ(f.queue.pendingCount(), c.scheduled ? 1u : 0u) << c.behaviour;
    EXPECT_EQ(f.skipped, c.scheduled ? 0 : 1) << c.behaviour;
    // If a refused request left its range behind, the next accepted one would style it as well.
    EXPECT_EQ(f.coordinator->pendingFullStyleRange.has_value() || f.coordinator->pendingLocalStyleRange.has_value(),
              c.scheduled)
        << c.behaviour << ": a refused request merges nothing";
  }
}

TEST(StyleScheduling, TheSignatureNamesEverySettingThatShapesTheStyling) {
  WrenloftTextEditor value;
  value.fontSize = 16;
  value.fontChoice = EditorFontChoice::builtIn(EditorFontChoice::Kind::newYork);
  value.editorLineHeight = 6;
  value.searchRanges = {{1, 2}, {50, 5}, {120, 5}};
  value.activeSearchRange = Range16{120, 5};
  // The last field is the number of matches, then the active one as start and length: 3 matches
  // and {120, 5} give "3:120-5". The other matches appear only through the count.
  EXPECT_EQ(editor::styleSignature(value), u"16.0|newYork|6.0|false|false|3:120-5");
  const std::u16string font = value.fontChoice.text();
  value.searchRanges.clear();
  value.activeSearchRange.reset();
  value.fontSize = 17.5;
  value.isDebugDisableFullStylePassWhileTyping = true;
  EXPECT_EQ(editor::styleSignature(value), u"17.5|" + font + u"|6.0|false|true|none");
  value.searchRanges = {{1, 2}, {50, 5}};
  // Matches without an active one end in "nil", which keeps them apart from "none" for no matches.
  EXPECT_EQ(editor::styleSignature(value), u"17.5|" + font + u"|6.0|false|true|2:nil");
}

// Paragraphs of exactly 4,000 units.
std::u16string paragraphs(int64_t length) {
  std::u16string text;
  while (static_cast<int64_t>(text.size()) < length) text += std::u16string(3'999, u'w') + u"\n";
  // Cuts the last paragraph where needed; 47,999 units lose only the final newline.
  text.resize(static_cast<size_t>(length));
  return text;
}

TEST(StyleScheduling, TheRestyleAfterASearchChangeStaysWithinItsCap) {
  struct Case {
    const char* behaviour;
    int64_t length;
    Range16 selection;
    Range16 previousMatch;
    Range16 expected;
  };
  // The span runs from the selection to the end of the previous match. At 60,000 units a caret at
  // 10,000 gets 8,500-11,500 instead, half of 3,000 on each side and not widened to its paragraph.
  // At 40,000 units the match ends at 39,000 and widening carries the end to 40,000.
  const Case cases[] = {
      {"over the cap an empty selection at 0 falls back to 3,000 units from the start",
       60'000,
       {0, 0},
       {3'999, 49'000},
       {0, 3'000}},
      {"over the cap a caret inside a long paragraph gets 3,000 units around it",
       60'000,
       {10'000, 0},
       {10'000, 49'000},
       {8'500, 3'000}},
      {"below 48,000 units the whole span is restyled, widened to paragraphs",
       40'000,
       {10'000, 0},
       {10'000, 29'000},
       {0, 40'000}},
      {"47,999 units never fall back", 47'999, {10'000, 0}, {10'000, 37'000}, {0, 47'999}},
  };
  for (const Case& c : cases) {
    testing::HeadlessSurface surface(paragraphs(c.length));
    surface.clip.setBoundsSize({400, 300});
    const std::optional<Range16> r =
        immediateRestyleRange(surface, {c.previousMatch}, std::nullopt, {}, std::nullopt, c.selection);
    ASSERT_TRUE(r) << c.behaviour;
    // A length of 3,000 marks the fallback cases, which are compared exactly. For the others only
    // the end is fixed, and the start must not lie after the caret.
    if (c.expected.length == 3'000) {
      EXPECT_EQ(*r, c.expected) << c.behaviour;
    } else {
      EXPECT_EQ(r->end(), c.expected.end()) << c.behaviour;
      EXPECT_LE(r->location, c.selection.location) << c.behaviour;
    }
  }
  testing::HeadlessSurface empty(u"");
  // An empty text has nothing to restyle, so there is no range.
  EXPECT_FALSE(immediateRestyleRange(empty, {}, std::nullopt, {}, std::nullopt, {0, 0}));
}

TEST(StyleScheduling, TheFallbackPrefersThePreviousActiveMatch) {
  testing::HeadlessSurface surface(paragraphs(60'000));
  const std::optional<Range16> r =
      immediateRestyleRange(surface, {}, Range16{55'000, 5}, {}, Range16{30'000, 4}, {0, 0});
  // The new active match at 30,000 and the caret at 0 both lose, and the match comes back as it
  // is, without widening to its paragraph.
  EXPECT_EQ(r, (Range16{55'000, 5}));
}

}  // namespace
}  // namespace wrenloft
