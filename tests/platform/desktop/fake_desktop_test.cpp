/*
 * Checks the recording fake through the Desktop interface, and the conversion of a path to a file
 * URI.
 */
#include "platform/desktop/testing/fake_desktop.h"

#include <gtest/gtest.h>

namespace wrenloft::platform {
namespace {

TEST(FakeDesktop, RecordsRequestsInOrderAndAnswersAsTold) {
  FakeDesktop desktop;
  Desktop& shared = desktop;
  EXPECT_TRUE(shared.openUrl("dict://word"));
  EXPECT_TRUE(shared.revealInFileManager("/home/w/feedback.log"));
  desktop.setAccepts(false);
  // A refused request is still recorded, so openedUrls lists both URLs.
  EXPECT_FALSE(shared.openUrl("https://example.com/"));
  EXPECT_EQ(desktop.openedUrls(), (std::vector<std::string>{"dict://word", "https://example.com/"}));
  EXPECT_EQ(desktop.revealedPaths(), std::vector<std::string>{"/home/w/feedback.log"});
}

TEST(Desktop, FileUrisEncodeEveryByteOutsideThePlainSet) {
  // Each byte is encoded by itself, so the two bytes C3 BC become %C3%BC. A relative or empty path
  // gives an empty string. The b and e after \xBC are written as escapes because they are hex
  // digits and would otherwise extend that escape.
  const struct {
    std::string path;
    std::string uri;
  } cases[] = {
      {"/tmp/notes.md", "file:///tmp/notes.md"},
      {"/home/w/My Drafts/Chapter 1.md", "file:///home/w/My%20Drafts/Chapter%201.md"},
      {"/home/w/\xC3\xBC\x62\x65r.md", "file:///home/w/%C3%BCber.md"},
      {"/tmp/\xFF\xFE.md", "file:///tmp/%FF%FE.md"},  // not UTF-8: kept byte for byte
      {"/tmp/a#b?c%d.md", "file:///tmp/a%23b%3Fc%25d.md"},
      {"/", "file:///"},
      {"relative/a.md", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fileUriForPath(c.path), c.uri) << c.path;
}

}  // namespace
}  // namespace wrenloft::platform
