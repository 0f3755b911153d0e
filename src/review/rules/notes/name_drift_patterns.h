#pragma once

#include <string_view>

#include "platform/unicode/regex.h"

namespace wrenloft {

// Whether a lower-cased line talks about typos, fixes, the interface, files or versions: such a
// line names words rather than people, so its capitalised words are no names.
bool isNameDriftMetaText(std::u16string_view lowered);
// Whether the lower-cased text before an opening quote introduces the words of a sign, label,
// screen or file ("the sign read", "a folder labeled").
bool isSignLeadIn(std::u16string_view lowered);

// The patterns that define the two tests. The tests first look for the words each pattern cannot
// match without and skip it where none occurs; they always answer as the pattern's hasMatch.
const platform::Regex& nameDriftMetaTextPattern();
const platform::Regex& signLeadInPattern();

}  // namespace wrenloft
