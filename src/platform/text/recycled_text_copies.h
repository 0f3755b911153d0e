#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/shared_text.h"

namespace wrenloft::platform {

// Shared copies of a long text taken again and again (an editor handing its text to the store
// after each run of keys). A fresh buffer of a few megabytes costs a page fault per 4 KB when it
// is first written, so each copy goes into a buffer an earlier copy used once every holder of
// that copy has let it go: its pages are in memory already. A buffer someone still holds is
// never written. Keeps at most two such buffers besides what the holders keep.
class RecycledTextCopies {
 public:
  SharedText copyOf(std::u16string_view text);

  // Drops the kept buffers (their holders keep theirs).
  void clear();

  // Copies written into a reused buffer so far, in the whole process. Measurements that count
  // whole-text copies by their allocations add these, which allocate nothing.
  static std::uint64_t reusedBufferCopies();

 private:
  std::array<std::shared_ptr<std::u16string>, 2> buffers_;
  std::size_t nextReplaced_ = 0;
};

}  // namespace wrenloft::platform
