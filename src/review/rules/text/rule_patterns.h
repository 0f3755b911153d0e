#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/regex.h"

namespace wrenloft {

// The compiled form of a built-in rule pattern. Rule patterns are declared at namespace scope as
// `const platform::BuiltinRegex kName{u"…"};`, which enrols them in the registry that one test
// compiles in full; this compiles the pattern once, on first use, and stops the program naming
// the declaration's source line when it does not compile.
const platform::Regex& makeModelsRegularExpression(const platform::BuiltinRegex& pattern);

// The rewrite producers of Splits and what they share.
namespace LineEditEngine {

// An intermediate rewrite: the edited text and its change notes.
struct Candidate {
  std::u16string editedText;
  std::vector<std::u16string> changes;

  bool operator==(const Candidate&) const = default;
};

// A word token: an ASCII letter, then ASCII letters, ' or ’ and hyphens ("don't", "well-known").
const platform::Regex& wordRegex();
// A sentence end: ".", "!" or "?", an optional closing double quote, then white space.
const platform::Regex& sentenceBoundaryRegex();
// A clashing punctuation pair: ".?", "?.", "!," or "?,".
const platform::Regex& punctuationPairRegex();

// The number of sentences of a text: its sentence-boundary matches plus one.
std::int64_t sentenceCount(std::u16string_view text);

// The text trimmed of white space and line breaks at both ends, then with every match of the
// pattern replaced by the template ("$1" names a group).
std::u16string trimmedReplacingMatches(std::u16string_view text, const platform::Regex& pattern,
                                       std::u16string_view replacementTemplate);

}  // namespace LineEditEngine

}  // namespace wrenloft
