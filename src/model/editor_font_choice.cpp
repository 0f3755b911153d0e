/*
 * Converts the editor font setting to and from its text form and lists the font names to try for
 * each choice. One table of built-in words serves parsing, writing and the menu list, while custom
 * names travel behind a prefix. Equality compares the written texts, so the table also decides
 * which choices count as equal.
 */
#include "model/editor_font_choice.h"

#include <array>
#include <utility>

#include "platform/unicode/char_class.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kCustomPrefix = u"custom:";

// The order is the menu's, and the first entry doubles as the fallback of text(). A new built-in
// kind needs a row here, or parse() and allCases() will not know it.
constexpr std::array<std::pair<EditorFontChoice::Kind, std::u16string_view>, 5> kBuiltIn = {{
    {EditorFontChoice::Kind::newYork, u"newYork"},
    {EditorFontChoice::Kind::charter, u"charter"},
    {EditorFontChoice::Kind::avenirNext, u"avenirNext"},
    {EditorFontChoice::Kind::palatino, u"palatino"},
    {EditorFontChoice::Kind::openDyslexic, u"openDyslexic"},
}};

bool isAcceptableFontName(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t unit : name) {
    const char32_t c = unit;
    // C0 and C1 controls and DEL; a surrogate half is a part of a scalar, never a blank.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (platform::isWhitespaceOrNewline(c) || platform::isNewline(c)) return false;
  }
  return true;
}

}  // namespace

EditorFontChoice EditorFontChoice::builtIn(Kind kind) {
  EditorFontChoice choice;
  // A custom choice needs a name, which this function does not receive, so Kind::custom turns into
  // newYork.
  choice.kind_ = kind == Kind::custom ? Kind::newYork : kind;
  return choice;
}

// Takes the name as given; the character check belongs to parse(), so a name with a blank can be
// held here although its text would not parse back.
EditorFontChoice EditorFontChoice::custom(std::u16string fontName) {
  EditorFontChoice choice;
  choice.kind_ = Kind::custom;
  choice.fontName_ = std::move(fontName);
  return choice;
}

std::optional<EditorFontChoice> EditorFontChoice::parse(std::u16string_view text) {
  for (const auto& [kind, word] : kBuiltIn) {
    // The whole word must match, letter case included: "charter" is accepted, "Charter" is not.
    if (text == word) return builtIn(kind);
  }
  if (text.starts_with(kCustomPrefix)) {
    const std::u16string_view name = text.substr(kCustomPrefix.size());
    // "custom:Lato" yields a choice; "custom:" and "custom:My Font" fall through to none, because
    // of the empty name and the blank.
    if (isAcceptableFontName(name)) return custom(std::u16string(name));
  }
  return std::nullopt;
}

const std::vector<EditorFontChoice>& EditorFontChoice::allCases() {
  static const std::vector<EditorFontChoice> cases = [] {
    std::vector<EditorFontChoice> all;
    for (const auto& [kind, word] : kBuiltIn) all.push_back(builtIn(kind));
    return all;
  }();
  return cases;
}

std::vector<std::string> EditorFontChoice::candidateFontNames() const {
  switch (kind_) {
    // An empty list means there is no name to look up, so callers must handle it rather than take
    // the first element.
    case Kind::newYork: return {};
    case Kind::charter: return {"Charter", "Charter-Roman", "Charis SIL", "DejaVu Serif"};
    case Kind::avenirNext: return {"Avenir Next", "AvenirNext-Regular", "TeX Gyre Adventor", "URW Gothic", "DejaVu Sans"};
    case Kind::palatino: return {"Palatino", "Palatino-Roman", "TeX Gyre Pagella", "P052", "DejaVu Serif"};
    case Kind::openDyslexic: return {"OpenDyslexic", "OpenDyslexic-Regular"};
    case Kind::custom: return {platform::utf16ToUtf8(fontName_)};
  }
  return {};
}

std::u16string EditorFontChoice::text() const {
  if (kind_ == Kind::custom) return std::u16string(kCustomPrefix) + fontName_;
  for (const auto& [kind, word] : kBuiltIn) {
    if (kind == kind_) return std::u16string(word);
  }
  // Reached only by a kind without a table row; it would be written as "newYork" and therefore
  // compare equal to that choice.
  return std::u16string(kBuiltIn.front().second);
}

}  // namespace wrenloft
