#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/image_probe.h"

namespace wrenloft::platform {

// The image probe on QImageReader: the header must be readable and state a size whose decoded
// pixels stay within the allocation limit the image views decode with.
class QtImageProbe final : public ImageProbe {
 public:
  // 256 MiB of 32-bit pixels, the limit Qt itself applies to image decoding by default.
  static constexpr std::int64_t kDefaultAllocationLimitBytes = 256ll * 1024 * 1024;

  explicit QtImageProbe(std::int64_t allocationLimitBytes = kDefaultAllocationLimitBytes)
      : allocationLimitBytes_(allocationLimitBytes) {}

  bool canOpen(const std::string& path) const override;
  std::vector<std::string> readableExtensions() const override;

 private:
  std::int64_t allocationLimitBytes_;
};

}  // namespace wrenloft::platform
