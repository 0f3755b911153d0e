#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// A copy of `text` for a text view to edit in place. A copy of exactly the text's size would be
// reallocated, and copied whole, by the first key typed into it, so a long manuscript's first key
// would wait for a copy of all of it. The room is address space only until typing reaches it.
inline std::u16string editableTextCopy(std::u16string_view text) {
  std::u16string copy;
  copy.reserve(text.size() + text.size() / 8 + 4096);
  copy.append(text);
  return copy;
}

}  // namespace wrenloft::platform
