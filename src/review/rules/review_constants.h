#pragma once

#include <string_view>

// Choices the review rules make once and share: which source-code files and which test command
// prose may mention as literal text, so that no rule "fixes" them.
namespace wrenloft::review_constants {

// The one source-code file extension the file-name patterns know besides the document, data,
// image and web extensions they list themselves. It belongs to the same toolchain as the test
// command below.
inline constexpr std::u16string_view kSourceCodeFileExtension = u"jsx";

// The toolchain whose two-word test command ("npm test") the command patterns recognise, and
// the command's second word.
inline constexpr std::u16string_view kTestCommandToolchain = u"npm";
inline constexpr std::u16string_view kTestCommandVerb = u"test";

// The one three-letter given name the clause tests accept as a name at the start of a clause
// (longer capitalised words qualify by length alone).
inline constexpr std::u16string_view kShortFirstName = u"Ava";

// The five first names whose fixed sentence shapes the pronoun-blur note knows ("Marta told
// Tobias that he ..."), and the first name of the quoted oath ("Judas Christ!") that names no
// actor.
inline constexpr std::u16string_view kPronounBlurFirstNames[] = {u"Marta", u"Tobias", u"Rhea", u"Callum",
                                                                 u"Ines"};
inline constexpr std::u16string_view kOathFirstName = u"Judas";

}  // namespace wrenloft::review_constants
