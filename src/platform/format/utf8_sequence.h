#pragma once

#include <cstddef>
#include <string_view>

namespace wrenloft::platform {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is not one. Follows the
// well-formed byte sequences of the Unicode standard (no overlongs, surrogates or values past
// U+10FFFF); on failure `*consumed` is the maximal ill-formed subpart, which a lossy writer
// replaces with one U+FFFD.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i, std::size_t* consumed);

}  // namespace wrenloft::platform
