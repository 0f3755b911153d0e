#pragma once

#include <optional>
#include <string_view>

#include "editor/editor_text_surface.h"
#include "model/editor_commands.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

class SpellingDictionary;

namespace editor {

// The switch a toggle command flips; null for every other command.
bool* textCheckingSwitch(TextCheckingSwitches& switches, EditorTextCommand::Kind toggle);

// The first misspelled word that starts in [from, to) (both clamped to the text). Only the
// lines that range touches are read, a bounded piece at a time, so a long text is checked no
// further than its next misspelling.
std::optional<platform::Range16> firstMisspelling(const SpellingDictionary& dictionary, std::u16string_view text,
                                                  int64_t from, int64_t to);

}  // namespace editor
}  // namespace wrenloft
