#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Words as the user's locale segments them (ICU word boundaries in the default locale); the
// segments between words (spaces, punctuation) are skipped. "don't" and "Hello's" are one word.

// Calls `visit` with each word's range, in order, until it returns false.
void forEachWord(std::u16string_view text, const std::function<bool(Range16)>& visit);

// Every word's range, in order.
std::vector<Range16> wordRanges(std::u16string_view text);

// How many words `text` has.
size_t wordCount(std::u16string_view text);

}  // namespace wrenloft::platform
