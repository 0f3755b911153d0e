#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wrenloft::platform {

// Texts from this size on are held in huge pages where the system allows it.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{8} << 20;

// The whole 2 MiB pages inside [begin, begin + bytes), as [first, last); empty (first == last)
// below kLargeBufferBytes or when no whole page fits.
struct HugePageSpan {
  std::uintptr_t first = 0;
  std::uintptr_t last = 0;
};
HugePageSpan hugePagesInside(std::uintptr_t begin, std::size_t bytes);

// Asks the system to back the whole huge pages inside [data, data + bytes) with huge pages when
// they are first touched. A long manuscript's buffers are filled once from start to end, and at
// the ordinary page size the first touch of each 4 KiB page costs a fault: 50,000 faults for a
// 200 MB text, which took longer than the copy itself. Only a hint: memory stays memory, and a
// system without huge pages ignores it. Does nothing below kLargeBufferBytes.
void adviseHugePages(void* data, std::size_t bytes);

// Gives `text` room for `count` characters and advises the first `count` of them (see above),
// before they are written.
template <class Char>
void reserveLargeText(std::basic_string<Char>& text, std::size_t count) {
  text.reserve(count);
  adviseHugePages(text.data(), count * sizeof(Char));
}

}  // namespace wrenloft::platform
