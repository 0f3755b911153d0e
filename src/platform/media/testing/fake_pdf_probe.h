#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/media/pdf_probe.h"

namespace wrenloft::platform {

// A PDF probe for tests: a path opens when it was named readable, and every question is kept.
class FakePdfProbe final : public PdfProbe {
 public:
  void markReadable(const std::string& path) { readable_.insert(path); }
  // Every path opens (for tests that do not care about the PDF check).
  void acceptAll() { acceptsAll_ = true; }

  bool canOpen(const std::string& path) const override;
  const std::vector<std::string>& probedPaths() const { return probed_; }

 private:
  std::set<std::string> readable_;
  bool acceptsAll_ = false;
  mutable std::vector<std::string> probed_;
};

}  // namespace wrenloft::platform
