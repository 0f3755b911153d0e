/*
 * Checks the arbiter that decides which owner may scroll the view and whether the scroll position
 * may be published. Its answers depend on state in the coordinator: the explicit owner, the launch
 * lock's end time and the pending pass after launch. Claims and releases change only the explicit
 * owner, so launch can go on holding the view after its claim has ended. Refused writes are
 * reported as text lines through the editor value's callback, which the fixture collects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_test_support.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Owner = WrenloftTextEditor::ScrollOwner;

// The gate table and the raw value test both loop over this list, so an owner missing here is
// checked by neither.
constexpr Owner kAllOwners[] = {Owner::none,   Owner::launch,   Owner::resize, Owner::typing,
                                Owner::search, Owner::settings, Owner::idle};

// One state of the arbiter and what every gate answers in it.
struct OwnershipCase {
  const char* name;
  std::function<void(ScrollFixture&)> arrange;
  std::vector<Owner> writers;  // the owners canWriteScroll allows
  // In these cases publishing is refused exactly when launch owns the view. A resize claim keeps
  // other writers out but does not stop publishing.
  bool publishes;
  bool launchOwns;
};

// Each row is checked against every listed owner, so a gate that lets in one writer too many fails
// just as one that refuses a rightful writer does.
TEST(ScrollOwnershipTest, EachStateAllowsExactlyItsWritersAndPublishers) {
  const std::vector<OwnershipCase> cases = {
      {"a fresh coordinator",
       [](ScrollFixture&) {},
       {Owner::none, Owner::launch, Owner::resize, Owner::typing, Owner::search, Owner::settings, Owner::idle},
       true,
       false},
      {"resize holds the view",
       [](ScrollFixture& f) { beginScrollOwnership(f.c(), Owner::resize, u"test"); },
       {Owner::resize},
       true,
       false},
      {"the launch lock lies ahead",
       [](ScrollFixture& f) { f.c().launchRestoreLockUntil = f.now() + 1; },
       {Owner::launch},
       false,
       true},
      {"the post-launch sane pass is pending",
       [](ScrollFixture& f) {
         // Neither a claim nor a lock is set here. A completed launch restore that still waits for
         // its geometry pass is enough to keep the view with launch.
         f.c().launchRestoreCompleted = true;
         f.c().postLaunchRequiresSaneGeometryPass = true;
       },
       {Owner::launch},
       false,
       true},
      {"launch claimed explicitly",
       [](ScrollFixture& f) { f.c().explicitScrollOwner = Owner::launch; },
       {Owner::launch},
       false,
       true},
      {"launch released while its lock still lies ahead",
       [](ScrollFixture& f) {
         f.c().explicitScrollOwner = Owner::launch;
         f.c().launchRestoreLockUntil = f.now() + 1;
         // The release clears the claim only. The lock ends a second later and gives the same
         // answers as if launch had never let go.
         endScrollOwnership(f.c(), Owner::launch, u"test");
       },
       {Owner::launch},
       false,
       true},
  };
  for (const OwnershipCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f;
    // Moves the clock away from its start, so a lock set to now() + 1 ends at 11 s, and times near
    // zero are past.
    f.queue.advance(10);
    c.arrange(f);
    for (const Owner owner : kAllOwners) {
      const bool allowed = std::find(c.writers.begin(), c.writers.end(), owner) != c.writers.end();
      EXPECT_EQ(canWriteScroll(f.c(), owner, u"test"), allowed)
          << std::string(scrollOwnerRaw(owner).begin(), scrollOwnerRaw(owner).end());
    }
    EXPECT_EQ(canPublishScroll(f.c(), u"test"), c.publishes);
    EXPECT_EQ(f.c().launchOwnsScroll(f.now()), c.launchOwns);
  }
}

// Follows one coordinator through claims and releases in order; each step relies on the owner the
// step before left behind. A claim does not displace a holder it may not replace, and a release
// counts only from the holder.
TEST(ScrollOwnershipTest, ClaimsAndReleasesOnlyMoveTheOwnerTheRulesAllow) {
  ScrollFixture f;
  beginScrollOwnership(f.c(), Owner::resize, u"restore");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::resize);
  // Typing may not take the view from resize; idle may not release it.
  beginScrollOwnership(f.c(), Owner::typing, u"bottom anchor");
  endScrollOwnership(f.c(), Owner::idle, u"pass");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::resize);
  endScrollOwnership(f.c(), Owner::resize, u"restore");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
  // Nobody holds the view: a release changes nothing and reports nothing.
  f.events.clear();
  endScrollOwnership(f.c(), Owner::resize, u"restore");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
  EXPECT_TRUE(f.events.empty());

  // The launch lock refuses a claim; ending launch clears the claim, the lock still refuses.
  f.c().explicitScrollOwner = Owner::launch;
  f.c().launchRestoreLockUntil = f.now() + 0.7;
  beginScrollOwnership(f.c(), Owner::resize, u"restore");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::launch);
  endScrollOwnership(f.c(), Owner::launch, u"done");
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
  EXPECT_FALSE(canWriteScroll(f.c(), Owner::resize, u"restore"));
  // The clock now stands exactly at the lock's end, and the write is allowed: the lock covers the
  // time before its end, not the end itself.
  f.queue.advance(0.7);
  EXPECT_TRUE(canWriteScroll(f.c(), Owner::resize, u"restore"));
}

TEST(ScrollOwnershipTest, DenialsAreReportedWithOwnerCallerAndHolder) {
  ScrollFixture f;
  beginScrollOwnership(f.c(), Owner::resize, u"restoreScrollAnchor");
  // Drops what the claim may have reported, so the single line expected below belongs to the
  // refused write.
  f.events.clear();
  EXPECT_FALSE(canWriteScroll(f.c(), Owner::idle, u"scheduleScrollFractionPublish"));
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_NE(f.events[0].find(u"owner=idle"), std::u16string::npos);
  EXPECT_NE(f.events[0].find(u"scheduleScrollFractionPublish"), std::u16string::npos);
  EXPECT_NE(f.events[0].find(u"active=resize"), std::u16string::npos);

  // Without a listener nothing is composed, and the answer is the same.
  f.value.recordLaunchRestoreEvent = nullptr;
  // The coordinator gets the value again so that it works with the missing callback.
  f.c().adoptEditorValue(f.value);
  EXPECT_FALSE(canWriteScroll(f.c(), Owner::idle, u"scheduleScrollFractionPublish"));
}

// Reading back is an exact match: a capital letter, a trailing space or an unknown word gives no
// owner rather than a near one.
TEST(ScrollOwnershipTest, RawValuesReadBackExactly) {
  for (const Owner owner : kAllOwners) EXPECT_EQ(scrollOwnerFromRaw(scrollOwnerRaw(owner)), owner);
  for (const char16_t* text : {u"Launch", u"", u"launch ", u"user"}) {
    EXPECT_EQ(scrollOwnerFromRaw(text), std::nullopt);
  }
}

}  // namespace
}  // namespace wrenloft
