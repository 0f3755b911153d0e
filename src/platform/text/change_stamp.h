#pragma once

#include <atomic>
#include <cstdint>

namespace wrenloft::platform {

// A fresh value on every call, process-wide: a stamp taken when some state changes tells that
// state apart from every earlier state of it and from any state of another object, even one
// later made at the same address.
inline uint64_t nextChangeStamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace wrenloft::platform
