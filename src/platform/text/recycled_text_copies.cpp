#include "platform/text/recycled_text_copies.h"

#include <atomic>

#include "platform/text/editable_text.h"

namespace wrenloft::platform {
namespace {

std::atomic<std::uint64_t> gReusedBufferCopies{0};

}  // namespace

SharedText RecycledTextCopies::copyOf(std::u16string_view text) {
  for (std::shared_ptr<std::u16string>& buffer : buffers_) {
    if (!buffer || buffer.use_count() != 1) continue;
    // A background reader that just let go read the characters before its release of the
    // count: take that release before writing over them.
    std::atomic_thread_fence(std::memory_order_acquire);
    buffer->assign(text);
    gReusedBufferCopies.fetch_add(1, std::memory_order_relaxed);
    return SharedText(std::shared_ptr<const std::u16string>(buffer));
  }
  auto fresh = std::make_shared<std::u16string>();
  // Room for the keys typed before the next copy, so it still fits.
  fresh->reserve(editableCapacity(text.size()));
  fresh->assign(text);
  std::shared_ptr<std::u16string>& slot = buffers_[nextReplaced_];
  nextReplaced_ = (nextReplaced_ + 1) % buffers_.size();
  slot = fresh;
  return SharedText(std::shared_ptr<const std::u16string>(std::move(fresh)));
}

void RecycledTextCopies::clear() {
  for (std::shared_ptr<std::u16string>& buffer : buffers_) buffer.reset();
}

std::uint64_t RecycledTextCopies::reusedBufferCopies() { return gReusedBufferCopies.load(std::memory_order_relaxed); }

}  // namespace wrenloft::platform
