#include "platform/core/process_stats.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace wrenloft::platform {
namespace {

// The next blank-separated whole number of `text`, advancing `position` past it.
std::optional<std::int64_t> nextField(std::string_view text, std::size_t& position) {
  while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
  std::int64_t value = 0;
  const char* begin = text.data() + position;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc{} || end == begin) return std::nullopt;
  position += static_cast<std::size_t>(end - begin);
  return value;
}

}  // namespace

std::optional<std::int64_t> footprintFromStatm(std::string_view statm, std::int64_t pageSize) {
  std::size_t position = 0;
  const std::optional<std::int64_t> size = nextField(statm, position);
  const std::optional<std::int64_t> resident = size ? nextField(statm, position) : std::nullopt;
  const std::optional<std::int64_t> shared = resident ? nextField(statm, position) : std::nullopt;
  if (!shared || pageSize <= 0) return std::nullopt;
  return std::max<std::int64_t>(*resident - *shared, 0) * pageSize;
}

SystemProcessStats::SystemProcessStats()
    : descriptor_(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC)), pageSize_(::sysconf(_SC_PAGESIZE)) {}

SystemProcessStats::~SystemProcessStats() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

// A plain pread(2) from the start: the kernel writes the figures afresh for every read, and the
// key-press path cannot afford a stream with its locale and allocations.
std::optional<std::int64_t> SystemProcessStats::physicalFootprintBytes() const {
  if (descriptor_ < 0) return std::nullopt;
  std::array<char, 128> buffer{};
  const ssize_t count = ::pread(descriptor_, buffer.data(), buffer.size() - 1, 0);
  if (count <= 0) return std::nullopt;
  return footprintFromStatm(std::string_view(buffer.data(), static_cast<std::size_t>(count)), pageSize_);
}

}  // namespace wrenloft::platform
