/*
 * Carries out text commands on the coordinator's surface: stepping through misspellings,
 * correcting or accepting words, speaking, flipping checking switches and changing case. The
 * selection links these steps: checkSpelling selects the word it finds, and
 * correctSelectedMisspelling replaces it only while that word is still selected. Positions are
 * clamped to the text before use, and text changes go through replaceRangeAndSelect, which also
 * receives the new selection.
 */
#include "editor/text_actions.h"

#include <algorithm>

#include "editor/command_text.h"
#include "editor/editor_coordinator.h"
#include "editor/spell_checker.h"
#include "platform/speech/speech_synthesizer.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/words.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace editor {

// The pointer leads into the caller's struct, so it is valid only as long as that struct. Null
// also tells performTextAction that the command is not a switch at all.
bool* textCheckingSwitch(TextCheckingSwitches& switches, EditorTextCommand::Kind toggle) {
  using Kind = EditorTextCommand::Kind;
  switch (toggle) {
    case Kind::toggleSmartInsertDelete: return &switches.smartInsertDelete;
    case Kind::toggleAutomaticQuoteSubstitution: return &switches.automaticQuoteSubstitution;
    case Kind::toggleAutomaticDashSubstitution: return &switches.automaticDashSubstitution;
    case Kind::toggleAutomaticLinkDetection: return &switches.automaticLinkDetection;
    case Kind::toggleAutomaticDataDetection: return &switches.automaticDataDetection;
    case Kind::toggleAutomaticTextReplacement: return &switches.automaticTextReplacement;
    default: return nullptr;
  }
}

// Finds the first misspelled word that starts in [from, to). A word starting before `to` may end
// beyond it.
std::optional<Range16> firstMisspelling(const SpellingDictionary& dictionary, std::u16string_view text, int64_t from,
                                        int64_t to) {
  if (!dictionary.isAvailable()) return std::nullopt;
  const auto n = static_cast<int64_t>(text.size());
  from = std::clamp<int64_t>(from, 0, n);
  to = std::clamp<int64_t>(to, from, n);
  // Pieces begin and end at whitespace, so no word is cut in two.
  const auto isBreak = [&text](int64_t i) { return platform::isWhitespaceOrNewline(text[static_cast<size_t>(i)]); };
  constexpr int64_t kPiece = 4096;
  // Backs up to the start of the word that `from` falls in, so the dictionary sees it whole and
  // not just its tail. The check against `from` below then skips it.
  int64_t start = from;
  while (start > 0 && !isBreak(start - 1)) --start;
  while (start < to) {
    // The text is checked piece by piece, so a hit near the start spares the rest. If unit 4096
    // falls inside a word ending at 4100, the piece runs to 4100; a text without whitespace
    // becomes one piece.
    int64_t end = std::min(n, start + kPiece);
    while (end < n && !isBreak(end)) ++end;
    for (const Range16 word : dictionary.misspelledRanges(text, {start, end - start})) {
      // Stopping here relies on the dictionary returning its ranges in ascending order.
      if (word.location >= to) return std::nullopt;
      if (word.location >= from) return word;
    }
    start = end;
  }
  return std::nullopt;
}

}  // namespace editor

SpellingDictionary& Coordinator::spellingDictionary() const { return spelling ? *spelling : SpellChecker::shared(); }

std::optional<Range16> Coordinator::checkSpelling() {
  if (!surface_) return std::nullopt;
  const std::u16string& text = surface_->string();
  // Starting at the selection's end makes repeated calls move on from the word just found.
  const int64_t from = editor::clampToText(surface_->selectedRange(), surface_->length()).end();
  // On from the selection, then round from the start: the word under the caret comes last.
  std::optional<Range16> found = editor::firstMisspelling(spellingDictionary(), text, from, surface_->length());
  // With {10, 4} selected, the first search takes words starting at 14 or later and this one those
  // starting at 0 to 13, so the selected word can be found again if it is the only one.
  if (!found) found = editor::firstMisspelling(spellingDictionary(), text, 0, from);
  if (!found) return std::nullopt;
  surface_->setSelectedRange(*found);
  surface_->revealRange(*found);
  selection.write(*found);
  return found;
}

bool Coordinator::correctSelectedMisspelling(const std::u16string& word, const std::u16string& correction) {
  if (!surface_ || word.empty()) return false;
  const Range16 s = editor::clampToText(surface_->selectedRange(), surface_->length());
  // The selection may have moved or the text changed since the word was offered, so the whole
  // selected text must equal it, or nothing is replaced.
  if (surface_->string().compare(static_cast<size_t>(s.location), static_cast<size_t>(s.length), word) != 0) {
    return false;
  }
  // Counts as success without making an edit.
  if (correction == word) return true;
  surface_->takeKeyboardFocus();
  // The correction ends up selected, so the next checkSpelling continues right after it.
  return replaceRangeAndSelect(s, correction, {s.location, static_cast<int64_t>(correction.size())});
}

void Coordinator::acceptSpelling(const std::u16string& word, bool learn) {
  if (word.empty()) return;
  if (learn) {
    spellingDictionary().learnWord(word);
  } else {
    spellingDictionary().ignoreWord(word);
  }
  // The underlines drawn for the word are stale now.
  if (surface_) surface_->spellingDidChange();
}

void Coordinator::startSpeaking() {
  if (!surface_ || !speech) return;
  const std::u16string& text = surface_->string();
  const Range16 s = editor::clampToText(surface_->selectedRange(), surface_->length());
  // With only a caret and no selection, the whole text is spoken.
  speech->startSpeaking(s.empty() ? text : text.substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length)));
}

void Coordinator::performTextAction(EditorTextCommand::Kind kind) {
  using Kind = EditorTextCommand::Kind;
  if (!surface_) return;
  // This is a local copy, so a flipped switch takes effect only when it is written back with
  // setTextCheckingSwitches.
  TextCheckingSwitches switches = surface_->textCheckingSwitches();
  if (bool* toggled = editor::textCheckingSwitch(switches, kind)) {
    *toggled = !*toggled;
    surface_->setTextCheckingSwitches(switches);
    return;
  }
  // Any other command is ignored here without a sign to the caller.
  if (kind != Kind::uppercase && kind != Kind::lowercase && kind != Kind::capitalize) return;

  // The selection, or the word at the caret, mapped in the root locale as one undoable edit.
  const std::u16string& text = surface_->string();
  Range16 target = editor::clampToText(surface_->selectedRange(), surface_->length());
  if (target.length == 0) {
    // Words never cross a line, so only the caret's line is searched, whatever the text's length.
    const Range16 line = platform::lineRange(text, {target.location, 0});
    for (Range16 word : platform::wordRanges(std::u16string_view(text).substr(static_cast<size_t>(line.location),
                                                                                static_cast<size_t>(line.length)))) {
      // The words were found in the line alone, so their locations are shifted back into the text:
      // {3, 4} on a line starting at 500 becomes {503, 4}.
      word.location += line.location;
      // Both ends count, so a caret directly after a word's last character still picks that word.
      if (word.location <= target.location && target.location <= word.location + word.length) {
        target = word;
        break;
      }
    }
  }
  // The caret touches no word, so there is nothing to change.
  if (target.length == 0) return;
  const std::u16string_view source =
      std::u16string_view(text).substr(static_cast<size_t>(target.location), static_cast<size_t>(target.length));
  std::u16string mapped;
  if (kind == Kind::uppercase) {
    mapped = platform::uppercased(source);
  } else if (kind == Kind::lowercase) {
    mapped = platform::lowercased(source);
  } else {
    // Each word's first character up, as the menu item of the same name does.
    mapped = std::u16string(source);
    std::vector<Range16> words = platform::wordRanges(source);
    // Words are replaced from last to first, because case mapping can change a word's length. If
    // the word at 10 grows, the one at 4 still has its recorded location.
    std::sort(words.begin(), words.end(), [](Range16 a, Range16 b) { return a.location > b.location; });
    for (const Range16 w : words) {
      // The word is lowercased before its first character is raised, so "hELLO" becomes "Hello".
      const std::u16string word = mapped.substr(static_cast<size_t>(w.location), static_cast<size_t>(w.length));
      mapped.replace(static_cast<size_t>(w.location), static_cast<size_t>(w.length),
                     platform::capitalizingFirstCharacter(platform::lowercased(word)));
    }
  }
  // Text already in the wanted case causes no edit.
  if (mapped == source) return;
  // The selection takes the mapped length, which may differ from the source's, so a further case
  // command acts on the same words.
  replaceRangeAndSelect(target, mapped, {target.location, static_cast<int64_t>(mapped.size())});
}

}  // namespace wrenloft
