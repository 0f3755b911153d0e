#pragma once

#include <string>
#include <string_view>

// The few text operations a key binding needs, kept apart so the binding code reads as
// the rules it follows.
namespace wrenloft::shortcut_text {

// Without white space and line breaks at either end.
std::u16string trimmed(std::u16string_view text);
// Full case mappings in the root locale, never the process locale.
std::u16string lowercased(std::u16string_view text);
std::u16string uppercased(std::u16string_view text);
// The first user-perceived character; empty for an empty text.
std::u16string firstCharacter(std::u16string_view text);

}  // namespace wrenloft::shortcut_text
