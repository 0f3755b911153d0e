#pragma once

#include <string>
#include <string_view>

#include "platform/core/large_buffer.h"

namespace wrenloft::platform {

// The room an edited text of `size` units is given: the keys typed before it is copied again.
inline size_t editableCapacity(size_t size) { return size + size / 8 + 4096; }

// A copy of `text` for a text view to edit in place. A copy of exactly the text's size would be
// reallocated, and copied whole, by the first key typed into it, so a long manuscript's first key
// would wait for a copy of all of it. The room is address space only until typing reaches it.
inline std::u16string editableTextCopy(std::u16string_view text) {
  std::u16string copy;
  copy.reserve(editableCapacity(text.size()));
  adviseHugePages(copy.data(), text.size() * sizeof(char16_t));
  copy.append(text);
  return copy;
}

}  // namespace wrenloft::platform
