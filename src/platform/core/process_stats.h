#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wrenloft::platform {

// Figures about this process that the latency telemetry samples around a key press.
class ProcessStats {
 public:
  virtual ~ProcessStats() = default;
  // The memory this process holds on its own: anonymous resident pages in bytes. None when the
  // figure cannot be read.
  virtual std::optional<std::int64_t> physicalFootprintBytes() const = 0;
};

// Reads /proc/self/statm: (resident - shared) pages times the page size. The file stays open, so
// a reading in the key-press path costs one pread(2).
class SystemProcessStats final : public ProcessStats {
 public:
  SystemProcessStats();
  ~SystemProcessStats() override;
  SystemProcessStats(const SystemProcessStats&) = delete;
  SystemProcessStats& operator=(const SystemProcessStats&) = delete;

  std::optional<std::int64_t> physicalFootprintBytes() const override;

 private:
  int descriptor_ = -1;
  long pageSize_ = 0;
};

// The footprint that a statm line describes with pages of `pageSize` bytes; none for a line that
// does not hold the size, resident and shared counts.
std::optional<std::int64_t> footprintFromStatm(std::string_view statm, std::int64_t pageSize);

}  // namespace wrenloft::platform
