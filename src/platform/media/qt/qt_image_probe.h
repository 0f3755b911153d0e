#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/image_probe.h"
#include "platform/media/qt/media_image.h"

namespace wrenloft::platform {

// The image probe on QImageReader: the header must be readable and state a size whose decoded
// pixels stay within the allocation limit the image views decode with.
class QtImageProbe final : public ImageProbe {
 public:
  // The limit the background's image views decode with.
  static constexpr std::int64_t kDefaultAllocationLimitBytes = kMediaImageAllocationLimitBytes;

  explicit QtImageProbe(std::int64_t allocationLimitBytes = kDefaultAllocationLimitBytes)
      : allocationLimitBytes_(allocationLimitBytes) {}

  bool canOpen(const std::string& path) const override;
  std::vector<std::string> readableExtensions() const override;

 private:
  std::int64_t allocationLimitBytes_;
};

}  // namespace wrenloft::platform
