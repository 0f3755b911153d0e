#pragma once

#include <string_view>

namespace wrenloft::platform {

// Order of texts as the writer's language sorts them, ignoring case but not accents ("apple"
// and "Apple" tie, "resume" sorts before "résumé"): the user's locale (ICU's default, from
// LANG), secondary strength. For titles in lists; keys and equality use unicode/normalize.

// Negative, zero or positive as `a` sorts before, with or after `b`. Safe on any thread.
int localizedCaseInsensitiveCompare(std::u16string_view a, std::u16string_view b);

}  // namespace wrenloft::platform
