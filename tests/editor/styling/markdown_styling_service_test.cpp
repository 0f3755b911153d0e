/*
 * Runs the styling service on a test surface with a queue whose time the tests move by hand. A
 * scheduled request waits in that queue, then passes through the installed handler into a style
 * pass, which writes attributes to the text, records the range on the coordinator and reports
 * through markLatencyStylePass. The tests compare those three results, so the fixture installs the
 * handlers before a test makes its first request.
 */
#include "editor/styling/markdown_styling_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/styling/styled_range_records.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Scope = LatencyStylePassScope;

struct ServiceFixture : testing::StylingFixture {
  ServiceFixture() : StylingFixture(u"**bold** words\nmore prose\n") {
    // Keeps the scope and the range text, as in "local 0-15", and drops the timings, so reports
    // can be compared exactly.
    value.markLatencyStylePass = [this](Scope scope, double, std::optional<double>, std::optional<double>,
                                        std::optional<std::u16string> text) {
      reports.push_back(std::u16string(toRaw(scope).begin(), toRaw(scope).end()) + u" " + text.value_or(u""));
    };
    adopt();
    coordinator->attach(&surface);
    service.installHandlers(*coordinator, surface, value);
  }
  // A destructor body runs before the members are destroyed, so the coordinator lets go of the
  // surface while service, reports and the surface still exist.
  ~ServiceFixture() { coordinator->attach(nullptr); }
  // Unit 3 is the "o" of "**bold**"; a font there means a pass has run, since the text starts
  // without one.
  bool boldStyled() { return surface.textStorage().attributeAt(platform::attr::kFont, 3) != nullptr; }

  MarkdownStylingService service;
  std::vector<std::u16string> reports;
};

TEST(MarkdownStylingService, RequestedPassesRunAfterTheirDelayAndRecordWhatTheyStyled) {
  struct Case {
    const char* behaviour;
    Scope scope;
    bool baseReset;
    bool current;
    bool scrollSoft;
    const char16_t* report;
  };
  // The first paragraph is 14 units and a newline, so a reset over 0-8 widens to 0-15.
  const Case cases[] = {
      {"a local pass with reset is recorded current, widened to its paragraph", Scope::local, true, true, false,
       u"local 0-15"},
      {"a local pass without reset is recorded scroll-soft", Scope::local, false, false, true, u"local 0-8"},
      {"a full pass adds on top and is recorded scroll-soft", Scope::full, false, false, true, u"full 0-8"},
  };
  for (const Case& c : cases) {
    ServiceFixture f;
    f.service.schedulePersistentStylePass(*f.coordinator, Range16{0, 8}, c.scope, c.baseReset, true, 0.05);
    // 0.04 s falls short of the 0.05 s delay; the next step brings the total to 0.06 s.
    f.queue.advance(0.04);
    EXPECT_FALSE(f.boldStyled()) << c.behaviour << ": not before its delay";
    f.queue.advance(0.02);
    EXPECT_TRUE(f.boldStyled()) << c.behaviour;
    EXPECT_EQ(isStyledRangeCurrent(*f.coordinator, {0, 8}), c.current) << c.behaviour;
    EXPECT_EQ(isScrollSoftRangeCurrent(*f.coordinator, {0, 8}), c.scrollSoft) << c.behaviour;
    EXPECT_EQ(f.reports, std::vector<std::u16string>{c.report}) << c.behaviour;
  }
}

TEST(MarkdownStylingService, TheInitialPassStylesTheWholeTextAtOnceAndRecordsItCurrent) {
  ServiceFixture f;
  const std::optional<Range16> styled = f.service.runInitialStylePass(*f.coordinator, f.surface, 3000);
  // Synchronous: the first frame is styled without turning the queue.
  EXPECT_TRUE(f.boldStyled());
  ASSERT_TRUE(styled);
  EXPECT_EQ(*styled, (Range16{0, f.surface.textStorage().length()}));
  EXPECT_TRUE(isStyledRangeCurrent(*f.coordinator, *styled));
}

TEST(MarkdownStylingService, RequestsMergeAndCancellingDropsThem) {
  ServiceFixture f;
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{0, 2}, Scope::full, true, false, 0.05);
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{20, 2}, Scope::full, true, false, 0.05);
  f.queue.advance(0.1);
  // 0-2 and 20-22 join into 0-22, which also takes in the gap between them.
  EXPECT_EQ(f.reports, std::vector<std::u16string>{u"full 0-22"}) << "one pass over the merged range";
  f.service.schedulePersistentStylePass(*f.coordinator, Range16{0, 5}, Scope::local, true, true, 0.05);
  f.service.cancelPendingStyleWork(*f.coordinator);
  f.queue.advance(0.1);
  // The one report is still that of the merged pass above.
  EXPECT_EQ(f.reports.size(), 1u);
  EXPECT_FALSE(f.coordinator->pendingLocalStyleRange);
  f.service.invalidateStyledRanges(*f.coordinator, {5, 1}, u"textDidChange");
  EXPECT_FALSE(isStyledRangeCurrent(*f.coordinator, {0, 22}));
}

}  // namespace
}  // namespace wrenloft
