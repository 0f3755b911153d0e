#pragma once

#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace wrenloft::platform {

// A desktop that opens nothing and records every request, for tests. It accepts every request
// until told to refuse them.
class FakeDesktop final : public Desktop {
 public:
  bool openUrl(const std::string& url) override;
  bool revealInFileManager(const std::string& path) override;

  // What the following requests answer (true until changed).
  void setAccepts(bool accepts) { accepts_ = accepts; }

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const std::vector<std::string>& revealedPaths() const { return revealedPaths_; }

 private:
  bool accepts_ = true;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> revealedPaths_;
};

}  // namespace wrenloft::platform
