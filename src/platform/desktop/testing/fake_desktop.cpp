/*
 * Records each request before answering with one shared flag, so refused requests are listed too.
 */
#include "platform/desktop/testing/fake_desktop.h"

namespace wrenloft::platform {

bool FakeDesktop::openUrl(const std::string& url) {
  openedUrls_.push_back(url);
  return accepts_;
}

bool FakeDesktop::revealInFileManager(const std::string& path) {
  revealedPaths_.push_back(path);
  return accepts_;
}

}  // namespace wrenloft::platform
