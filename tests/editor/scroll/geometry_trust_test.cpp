/*
 * Checks how scroll geometry is classed as poisoned, startup-untrusted or sane, and when a caller
 * may rely on it. The class depends first on whether a rectangle is usable and then on whether the
 * launch still holds the view. The yes-or-no query also ends that hold once it sees sane geometry
 * after completion, so asking it can change the coordinator's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/scripted_scroll_geometry.h"
#include "editor/scroll/geometry_trust.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_test_support.h"

namespace wrenloft {
namespace {

using testing::ScriptedScrollGeometry;
using testing::ScrollFixture;

// Ordered comparisons with NaN are false, so a check that only rejects values out of range would
// let it through; finiteness has to be tested as well.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeometryTrustTest, TrustFollowsSanityFirstAndTheLaunchSecond) {
  struct Case {
    const char* name;
    bool documentView;
    platform::Rect clip;
    platform::Rect documentVisible;
    bool duringLaunch;
    GeometryTrust trust;
  };
  const platform::Rect sane{0, 500, 400, 1000};
  const platform::Rect zeroHeight{0, 500, 400, 0};
  const platform::Rect pastTheEnd{0, 200'000, 400, 1000};
  const platform::Rect notANumber{0, kNaN, 400, 1000};
  // One usable rectangle is enough for sane. With neither usable the launch makes no difference:
  // the result stays poisoned and does not become startup-untrusted.
  const Case cases[] = {
      {"no document view", false, sane, sane, false, GeometryTrust::poisoned},
      {"both insane, during launch", true, pastTheEnd, notANumber, true, GeometryTrust::poisoned},
      {"both insane", true, notANumber, zeroHeight, false, GeometryTrust::poisoned},
      {"a sane clip alone", true, sane, zeroHeight, false, GeometryTrust::sane},
      {"a sane document-visible rectangle alone", true, pastTheEnd, sane, false, GeometryTrust::sane},
      {"sane, during launch", true, sane, sane, true, GeometryTrust::startupUntrusted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f;
    if (c.duringLaunch) configureLaunchRestore(f.c(), u"selection", platform::Range16{3, 0}, 0);
    ScriptedScrollGeometry geometry;
    geometry.documentView = c.documentView;
    geometry.clip = c.clip;
    geometry.documentVisible = c.documentVisible;
    EXPECT_EQ(evaluateGeometryTrust(f.c(), &geometry), c.trust);
    EXPECT_EQ(isVisibleGeometryTrusted(f.c(), u"test", &geometry), c.trust == GeometryTrust::sane);
  }
}

TEST(GeometryTrustTest, TheFirstSaneQueryAfterTheLaunchReleasesItAndIsTrustedInTheSameCall) {
  ScrollFixture f;
  ScriptedScrollGeometry geometry;
  configureLaunchRestore(f.c(), u"selection", platform::Range16{3, 0}, 0);
  EXPECT_FALSE(isVisibleGeometryTrusted(f.c(), u"styleHandler", &geometry));
  f.queue.advance(9);  // the fail-safe completes it, without a lock
  ASSERT_TRUE(f.c().postLaunchRequiresSaneGeometryPass);

  // A sane clip does not release; the refusal names the caller and the trust.
  geometry.documentVisible = {0, 0, 400, 0};
  // Clearing first makes sure the event read below comes from this refusal and not from an earlier
  // report.
  f.events.clear();
  EXPECT_FALSE(isVisibleGeometryTrusted(f.c(), u"ambientOverlay", &geometry));
  EXPECT_TRUE(f.c().postLaunchRequiresSaneGeometryPass);
  ASSERT_FALSE(f.events.empty());
  EXPECT_NE(f.events.back().find(u"ambientOverlay"), std::u16string::npos);
  EXPECT_NE(f.events.back().find(u"startupUntrusted"), std::u16string::npos);

  // Copying the clip gives the document-visible rectangle a usable height again, which is what the
  // pending pass waits for.
  geometry.documentVisible = geometry.clip;
  EXPECT_TRUE(isVisibleGeometryTrusted(f.c(), u"styleHandler", &geometry));
  EXPECT_FALSE(f.c().postLaunchRequiresSaneGeometryPass);
  // No scroll view at all is never trusted.
  EXPECT_FALSE(isVisibleGeometryTrusted(f.c(), u"styleHandler", nullptr));
}

TEST(GeometryTrustTest, RawValuesReadBackExactly) {
  for (const GeometryTrust t : {GeometryTrust::poisoned, GeometryTrust::startupUntrusted, GeometryTrust::sane}) {
    EXPECT_EQ(geometryTrustFromRaw(geometryTrustRaw(t)), t);
  }
  // The lookup is case-sensitive and answers an unknown name with an empty optional, not with a
  // default trust.
  EXPECT_EQ(geometryTrustFromRaw(u"Sane"), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
