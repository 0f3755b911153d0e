#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/media/image_probe.h"

namespace wrenloft::platform {

// An image probe for tests: a path opens when it was named readable (or every path, after
// acceptAll), and every question is kept.
class FakeImageProbe final : public ImageProbe {
 public:
  void markReadable(const std::string& path) { readable_.insert(path); }
  void acceptAll() { acceptsAll_ = true; }

  bool canOpen(const std::string& path) const override;
  std::vector<std::string> readableExtensions() const override { return {"png", "jpg", "jpeg"}; }
  const std::vector<std::string>& probedPaths() const { return probed_; }

 private:
  std::set<std::string> readable_;
  bool acceptsAll_ = false;
  mutable std::vector<std::string> probed_;
};

}  // namespace wrenloft::platform
