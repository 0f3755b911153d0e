/*
 * Calls the coordinator's style handler directly, without the scheduler's delay, to see which
 * requests it refuses and which range it styles for the others. A call passes the gates, has its
 * range chosen for its scope, runs the style pass and leaves a record that later calls consult.
 * Each outcome arrives as one report: either "skipped" with a reason, or the scope with the styled
 * range. State on the coordinator and the scripted scroll object decides the gates, so tests set
 * it before they call.
 */
#include "editor/styling/style_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/styling/markdown_styling_service.h"
#include "editor/styling/styled_range_records.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Scope = LatencyStylePassScope;

// Lines of 50 units, a heading every tenth line.
std::u16string prose(int64_t length) {
  std::u16string text;
  for (int line = 0; static_cast<int64_t>(text.size()) < length; ++line) {
    text += line % 10 == 0 ? u"# A heading line that fills its fifty units wide.\n"
                           : u"Plain words of prose with **bold** in the middle.\n";
  }
  // Cuts the last line so the text has exactly the asked length; at 199,999 units only the final
  // newline is lost.
  text.resize(static_cast<size_t>(length));
  return text;
}

// The real service's handler over a headless surface, reporting into a list.
struct HandlerFixture : testing::StylingFixture {
  explicit HandlerFixture(int64_t length) : StylingFixture(prose(length)) {
    value.markLatencyStylePass = [this](Scope scope, double, std::optional<double>, std::optional<double>,
                                        std::optional<std::u16string> text) {
      reports.push_back(std::u16string(toRaw(scope).begin(), toRaw(scope).end()) + u" " + text.value_or(u""));
    };
    adopt();
    // Gives the view a size, which a request without a range needs in order to have a visible
    // part.
    surface.clip.setBoundsSize({400, 300});
    coordinator->attach(&surface);
    service.installHandlers(*coordinator, surface, value);
  }
  // Detaches while the surface and the service are still alive, because members are destroyed
  // after this body.
  ~HandlerFixture() { coordinator->attach(nullptr); }
  void call(std::optional<Range16> range, Scope scope) { coordinator->styleHandler(range, scope); }
  std::u16string last() const { return reports.empty() ? u"" : reports.back(); }

  MarkdownStylingService service;
  std::vector<std::u16string> reports;
};

TEST(StyleHandler, EachGateRefusesWithItsReason) {
  struct Case {
    const char* behaviour;
    int64_t length;
    // Runs on the attached fixture just before the handler is called.
    std::function<void(HandlerFixture&)> arrange;
    std::optional<Range16> range;
    Scope scope;
    const char16_t* reason;  // null: the pass runs
  };
  const auto typedAgo = [](double seconds) {
    return [seconds](HandlerFixture& f) {
      // The scheduler raises this flag while it runs an edit-local request; it is set by hand here
      // because the handler is called directly.
      f.coordinator->isExecutingEditLocalPersistentStylePass = true;
      // Moves the clock on first, so that a key 2.5 s ago still falls after the fixture was set
      // up.
      f.queue.manualClock().advance(10);
      f.coordinator->lastTypingActivityAt = f.queue.clock().now() - seconds;
    };
  };
  // Puts the launch restore in charge of the view, with an empty saved selection at the given
  // position.
  const auto launch = [](int64_t saved) {
    return [saved](HandlerFixture& f) {
      f.scroll->launchActive = true;
      f.coordinator->launchRestoreSource = u"selection";
      f.coordinator->launchRestoreSelection = Range16{saved, 0};
    };
  };
  const Case cases[] = {
      {"a rangeless visible pass 1.5 s after a key in 250,000 units", 250'000, typedAgo(1.5), std::nullopt,
       Scope::visible, u"recent-typing-visible-style-denied"},
      {"the same 2.5 s after the key", 250'000, typedAgo(2.5), std::nullopt, Scope::visible, nullptr},
      {"199,999 units are never held for typing", 199'999, typedAgo(0.5), std::nullopt, Scope::visible, nullptr},
      {"a ranged visible pass is held neither for typing nor for trust", 250'000,
       [&](HandlerFixture& f) {
         // Both reasons to refuse are present, a key 0.5 s ago and untrusted geometry, so only the
         // given range can let this pass through.
         typedAgo(0.5)(f);
         f.scroll->trusted = false;
       },
       Range16{1'000, 500}, Scope::visible, nullptr},
      {"a rangeless visible pass on untrusted geometry", 10'000, [](HandlerFixture& f) { f.scroll->trusted = false; },
       std::nullopt, Scope::visible, u"visible-range-denied"},
      {"a full pass at 300,000 units that typing did not ask for", 300'000, [](HandlerFixture&) {}, std::nullopt,
       Scope::full, u"large-doc-persistent-non-edit-denied"},
      {"the same while the launch restore holds the view", 300'000, launch(1'000), std::nullopt, Scope::full,
       u"launch-owned-style-blocked"},
      {"a visible range far from the saved selection during the launch", 100'000, launch(10'000),
       Range16{90'000, 5'000}, Scope::visible, u"launch-owned-style-blocked"},
      {"a visible range this generation already styled", 10'000,
       [](HandlerFixture& f) {
         // The record 0-5,000 covers the requested 100-300 completely, so there is nothing left to
         // style.
         markStyledRangeCurrent(*f.coordinator, {0, 5'000});
       },
       Range16{100, 200}, Scope::visible, u"current-generation"},
      {"a visible range soft-styled while scrolling", 10'000,
       [](HandlerFixture& f) {
         markScrollSoftRangeCurrent(*f.coordinator, {0, 5'000});
         // The soft record alone does not hold the pass; the next case has the same record without
         // scrolling and runs.
         f.coordinator->isActivelyScrolling = true;
       },
       Range16{100, 200}, Scope::visible, u"active-scroll-soft-current"},
      {"soft records do not hold a pass when nobody scrolls", 10'000,
       [](HandlerFixture& f) {
         markScrollSoftRangeCurrent(*f.coordinator, {0, 5'000});
       },
       Range16{100, 200}, Scope::visible, nullptr},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, since flags, records and reports would otherwise carry over
    // into the next one.
    HandlerFixture f(c.length);
    c.arrange(f);
    f.call(c.range, c.scope);
    // Exactly one report is due whether the pass is refused or runs; stopping here also keeps the
    // checks below from reading a missing one.
    ASSERT_EQ(f.reports.size(), 1u) << c.behaviour;
    if (c.reason) {
      EXPECT_EQ(f.last(), u"skipped " + std::u16string(c.reason)) << c.behaviour;
    } else {
      // rfind with position 0 tests for a prefix, so the scope is checked and the range is left
      // open.
      EXPECT_EQ(f.last().rfind(u"visible ", 0), 0u)
          << c.behaviour << ": " << std::string(f.last().begin(), f.last().end());
    }
  }
}

TEST(StyleHandler, LocalPassesStyleAWindowAroundTheCaret) {
  struct Case {
    int64_t caret;
    const char16_t* report;
  };
  // The window is 3,000 units. Around 9,000 it would be 7,500-10,500, so it shifts back to end
  // with the text at 10,000; at 0 it shifts forward to start at 0.
  for (const Case& c : {Case{9'000, u"local 7000-10000"}, Case{0, u"local 0-3000"}}) {
    HandlerFixture f(10'000);
    f.surface.select({c.caret, 0});
    // Without a reset the window is not widened to paragraphs, so the report shows its bare
    // bounds.
    f.coordinator->pendingLocalStyleRequiresBaseReset = false;
    f.call(Range16{0, 10'000}, Scope::local);
    EXPECT_EQ(f.last(), c.report);
  }
}

TEST(StyleHandler, AFullPassStylesTheWholeTextOnTopInsideThePositionKeeper) {
  HandlerFixture f(50'000);
  // Wipes every attribute, so a font found afterwards must come from this pass.
  f.surface.textStorage().setAttributes({0, 50'000}, platform::Attributes{});
  f.call(std::nullopt, Scope::full);
  EXPECT_EQ(f.last(), u"full 0-50000");
  EXPECT_EQ(f.scroll->kept, (std::vector<testing::ScriptedStylingScroll::Kept>{{true, u"idle"}}));
  EXPECT_NE(f.surface.textStorage().attributeAt(platform::attr::kFont, 49'005), nullptr) << "styled to the end";
  EXPECT_TRUE(isScrollSoftRangeCurrent(*f.coordinator, {0, 50'000}));
  EXPECT_FALSE(isStyledRangeCurrent(*f.coordinator, {0, 10})) << "no base reset, so not current";
}

TEST(StyleHandler, MergedResetWishesResetOnceAndOnlyLocalPassesConsumeThem) {
  HandlerFixture f(2'000);
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{60, 5}, Scope::local, true, true, 0.02);
  // Merges with the request before it into 60-165. The first asked for a reset and this one does
  // not, yet the wish stays set.
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{160, 5}, Scope::local, false, true, 0.02);
  f.call(Range16{0, 10}, Scope::visible);
  EXPECT_TRUE(f.coordinator->pendingLocalStyleRequiresBaseReset) << "a visible pass leaves the wish alone";
  f.queue.advance(0.05);
  EXPECT_FALSE(f.coordinator->pendingLocalStyleRequiresBaseReset);
  // With 50-unit lines, 60-165 widens to 50-200, which is the range asked about here.
  EXPECT_TRUE(isStyledRangeCurrent(*f.coordinator, {50, 150})) << "reset widened to paragraphs and recorded current";
  // The wish was used up by the previous local pass, so this one adds on top and lands in the soft
  // records instead.
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{1'000, 5}, Scope::local, false, true, 0.02);
  f.queue.advance(0.05);
  EXPECT_FALSE(isStyledRangeCurrent(*f.coordinator, {1'000, 5}));
  EXPECT_TRUE(isScrollSoftRangeCurrent(*f.coordinator, {1'000, 5}));
}

TEST(StyleHandler, BeforeTheLaunchRestoreCompletesPassesStayNearTheCaret) {
  HandlerFixture f(100'000);
  // A saved source and selection are enough to limit the pass; launchActive is not set here.
  f.coordinator->launchRestoreSource = u"selection";
  f.coordinator->launchRestoreSelection = Range16{50'000, 0};
  f.surface.select({50'000, 0});
  // The request ends at 20,000, far from the caret, so the handler has to move the range as well
  // as shorten it.
  f.call(Range16{0, 20'000}, Scope::visible);
  const std::u16string report = f.last();
  ASSERT_EQ(report.rfind(u"visible ", 0), 0u);
  // Skips the 8 units of "visible " and narrows the rest, digits and a dash, because std::stoll
  // does not read UTF-16 strings.
  const std::string text(report.begin() + 8, report.end());
  const int64_t start = std::stoll(text.substr(0, text.find('-')));
  const int64_t end = std::stoll(text.substr(text.find('-') + 1));
  EXPECT_LE(end - start, 8'000) << text;
  EXPECT_LE(start, 50'000);
  EXPECT_GE(end, 50'000);
  // A request that fits is taken as it is.
  f.call(Range16{40'000, 1'000}, Scope::visible);
  EXPECT_EQ(f.last(), u"visible 40000-41000");
}

TEST(StyleHandler, RangeFunctions) {
  testing::HeadlessSurface surface(prose(100'000));
  surface.select({10'000, 0});
  // 6,000 units around the centre, widened to whole 50-unit lines.
  const Range16 window = centeredStyleWindow({10'000, 0}, surface, 0, 100'000);
  // 7,000-13,000 already falls on line ends; the margin of 100 allows one extra line on each side.
  EXPECT_LE(window.length, 6'100);
  EXPECT_GE(window.length, 6'000);
  EXPECT_TRUE(window.contains(Range16{7'000, 6'000}));
  // Near the start the window keeps inside the bounds.
  EXPECT_EQ(centeredStyleWindow({10, 1}, surface, 0, 100'000).location, 0);
  EXPECT_EQ(persistentStyleRange(std::nullopt, Scope::full, surface), (Range16{0, 100'000}));
  // 99,990 plus 50 would run past the end at 100,000, so 10 units remain.
  EXPECT_EQ(persistentStyleRange(Range16{99'990, 50}, Scope::visible, surface), (Range16{99'990, 10}));
  // A start beyond the text gives no range at all, not an empty one.
  EXPECT_EQ(persistentStyleRange(Range16{200'000, 5}, Scope::visible, surface), std::nullopt);
  testing::HeadlessSurface small(prose(4'000));
  // Longer than the 3,000-unit window, yet a text this short is styled whole.
  EXPECT_EQ(persistentStyleRange(Range16{0, 4'000}, Scope::local, small), (Range16{0, 4'000}));
}

}  // namespace
}  // namespace wrenloft
