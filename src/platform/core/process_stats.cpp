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

// A plain read(2): the key-press path cannot afford a stream with its locale and allocations.
std::optional<std::int64_t> SystemProcessStats::physicalFootprintBytes() const {
  const int descriptor = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::array<char, 128> buffer{};
  const ssize_t count = ::read(descriptor, buffer.data(), buffer.size() - 1);
  ::close(descriptor);
  if (count <= 0) return std::nullopt;
  return footprintFromStatm(std::string_view(buffer.data(), static_cast<std::size_t>(count)), ::sysconf(_SC_PAGESIZE));
}

}  // namespace wrenloft::platform
