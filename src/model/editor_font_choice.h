#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// The editor font setting: one of the built-in faces or a custom font by name. Stored and
// exchanged as one text ("newYork", …, "custom:<name>"); two choices are equal when their
// texts are.
class EditorFontChoice {
 public:
  enum class Kind { newYork, charter, avenirNext, palatino, openDyslexic, custom };

  // The description of the decoding error for a text that names no choice.
  static constexpr std::string_view kUnsupportedSettingDescription = "Unsupported editor font setting";

  constexpr EditorFontChoice() = default;
  static EditorFontChoice builtIn(Kind kind);
  static EditorFontChoice custom(std::u16string fontName);

  // Accepts exactly the five built-in words, or "custom:" followed by a non-empty name that
  // holds no blank, line break or control character.
  static std::optional<EditorFontChoice> parse(std::u16string_view text);

  // The five built-in choices in the font menu's order (custom is not listed).
  static const std::vector<EditorFontChoice>& allCases();

  Kind kind() const { return kind_; }
  // The font name of a custom choice; empty otherwise.
  const std::u16string& customFontName() const { return fontName_; }
  std::u16string text() const;

  // The font names tried for this choice, in order: the choice's own faces (family or PostScript
  // names), then the faces Debian installs in their place. Empty for New York, which is the
  // system font itself; a custom choice's only candidate is its name. The editor and the
  // exports resolve fonts from this one list.
  std::vector<std::string> candidateFontNames() const;

  friend bool operator==(const EditorFontChoice& a, const EditorFontChoice& b) {
    return a.text() == b.text();
  }

 private:
  Kind kind_ = Kind::newYork;
  std::u16string fontName_;
};

}  // namespace wrenloft
