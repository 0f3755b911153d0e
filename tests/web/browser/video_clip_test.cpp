/*
 * Checks how a web address is reduced to an 11-character clip identifier and how a clip becomes a
 * request for the embedded player. The request test builds its clip directly, so it does not
 * depend on address parsing. The app identifier enters the request as a plain argument, and its
 * fallback is tested separately. Tables drive the first two tests.
 */
#include "web/browser/video_clip.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/app_info.h"

namespace wrenloft {
namespace {

// The identifier may come from the single v item, the only segment of a short link, or the segment
// after embed, shorts or live. For youtu.be/watch?v=... the segment is "watch", 5 characters, so
// no clip is expected although the query holds a well-formed identifier.
TEST(VideoClipTest, AddressesThatNameAClip) {
  struct Case {
    const char* address;
    std::optional<std::string> clip;
  };
  const Case cases[] = {
      {"https://www.youtube.com/watch?t=10&v=dQw4w9WgXcQ&list=x", "dQw4w9WgXcQ"},
      {"https://m.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://www.youtube-nocookie.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://WWW.YouTube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},  // host case does not matter
      {"https://www.youtube.com/watch?v=a&v=dQw4w9WgXcQ", std::nullopt},  // two "v" items
      {"https://www.youtube.com/watch?v", std::nullopt},                  // "v" without a value
      {"https://www.youtube.com/Watch?v=dQw4w9WgXcQ", std::nullopt},      // path case does
      {"https://vimeo.com/watch?v=dQw4w9WgXcQ", std::nullopt},
      {"https://youtu.be/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://www.youtu.be/dQw4w9WgXcQ?t=3", "dQw4w9WgXcQ"},
      {"https://youtu.be/dQw4w9WgXcQ/extra", std::nullopt},  // short link with two segments
      {"https://youtu.be/watch?v=dQw4w9WgXcQ", std::nullopt},
      {"https://www.youtube.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://www.youtube.com/shorts/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://youtube.com/live/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
      {"https://www.youtube.com/embed/dQw4w9WgXcQ/x", std::nullopt},
      {"https://www.youtube.com/Embed/dQw4w9WgXcQ", std::nullopt},
      {"https://www.youtube.com/v/dQw4w9WgXcQ", std::nullopt},
      {"https://youtu.be/dQw4w9WgXc", std::nullopt},    // 10 characters
      {"https://youtu.be/dQw4w9WgXcQQ", std::nullopt},  // 12
      {"https://youtu.be/dQw4w9.gXcQ", std::nullopt},
      {"https://youtu.be/dQw4w9%20XcQ", std::nullopt},
      {"https://youtu.be/dQw4w9%C3%A9cQ", std::nullopt},
      {"https://me@youtu.be/dQw4w9WgXcQ", std::nullopt},  // refused by the address rule
      {"ftp://youtu.be/dQw4w9WgXcQ", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<WebCompanionVideoClip> clip = WebCompanionVideoClip::fromAddress(c.address);
    // A missing clip becomes nullopt, so accepted and refused rows share one comparison and the id
    // is read only when a clip exists.
    EXPECT_EQ(clip ? std::optional(clip->id) : std::nullopt, c.clip) << c.address;
  }
}

TEST(VideoClipTest, EmbedRequestStartsAtAWholeSecond) {
  const WebCompanionVideoClip clip{"dQw4w9WgXcQ"};
  struct Case {
    double start;
    const char* second;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The start is cut, not rounded: 83.9 gives 83. 2^62 fits a signed 64-bit integer, while 2^63 is
  // one past its maximum, so that row expects 0, as do negative, infinite and NaN starts.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {83.9, "83"},
      {std::ldexp(1.0, 62), "4611686018427387904"},
      {std::ldexp(1.0, 63), "0"},
      {-5, "0"},
      {inf, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) {
    const platform::WebRequest request = clip.embedRequest(c.start, "org.example.app");
    EXPECT_EQ(request.url, std::string("https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?start=") + c.second +
                               "&autoplay=1&playsinline=1")
        << c.start;
    EXPECT_EQ(request.timeoutSeconds, 60);
    // Ends the test on a wrong count, because headers[0] would be out of range for an empty list.
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>{"Referer", "https://org.example.app/"}));
  }
  EXPECT_EQ(clip.watchAddress(), "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
}

// An absent key and an empty string must both give the fallback, so checking for presence alone is
// not enough.
TEST(VideoClipTest, RefererFallsBackWithoutBundleIdentifier) {
  EXPECT_EQ(videoRefererIdentifier(platform::AppInfo()), "org.sablecrest.wrenloft");
  EXPECT_EQ(videoRefererIdentifier(platform::AppInfo({{"bundleIdentifier", std::string("")}})),
            "org.sablecrest.wrenloft");
  EXPECT_EQ(videoRefererIdentifier(platform::AppInfo({{"bundleIdentifier", std::string("org.x")}})), "org.x");
}

}  // namespace
}  // namespace wrenloft
