#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/process_stats.h"

namespace wrenloft::platform {

// Process figures a test sets; every read returns the current value.
class FixedProcessStats final : public ProcessStats {
 public:
  std::optional<std::int64_t> physicalFootprintBytes() const override {
    ++reads;
    return footprint;
  }

  std::optional<std::int64_t> footprint = 0;
  mutable int reads = 0;
};

}  // namespace wrenloft::platform
