#pragma once

#include <string>

#include "editor/wrenloft_text_editor.h"

namespace wrenloft::editor {

// What the text's attributes were produced for: font size, font choice, line height, plain mode,
// the full-pass debug switch and the find summary ("none", or the match count, ":" and the
// active match or "nil"), joined by "|".
std::u16string styleSignature(const WrenloftTextEditor& value);
// The signature without its last field (empty fields kept).
std::u16string styleSignatureWithoutTail(std::u16string_view signature);

}  // namespace wrenloft::editor
