/*
 * Turns a Markdown command into a single replacement in the text, with the selection that should
 * follow it. Inline kinds wrap the selection or a placeholder, while line kinds widen the
 * selection to whole lines, split them into pieces, rewrite each piece and join them again. Both
 * ways end in replaceRangeAndSelect, which takes its selection in offsets of the text after the
 * edit. The line helpers use surface_ without a check of their own, so the check at the top of
 * applyMarkdownCommand has to come first.
 */
#include <algorithm>
#include <string>

#include "editor/command_text.h"
#include "editor/editor_coordinator.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

int64_t size16(const std::u16string& s) { return static_cast<int64_t>(s.size()); }

// The range must already be clamped: substr throws when the location lies past the end, and a
// negative location turns into a huge one in the cast.
std::u16string slice(const std::u16string& text, Range16 r) {
  return text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length));
}

// Other space characters, such as a no-break space, are not in this set, so text made of them
// counts as content.
bool isBlankOrBreak(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

std::u16string trimmedCopy(const std::u16string& s) {
  // The second loop stops at a, so a string of blanks alone gives an empty result instead of
  // running past the front.
  size_t a = 0, b = s.size();
  while (a < b && isBlankOrBreak(s[a])) ++a;
  while (b > a && isBlankOrBreak(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::u16string decimal(int64_t n) {
  std::u16string out;
  // to_string yields ASCII digits and perhaps a minus sign, so widening each char gives the right
  // UTF-16 unit.
  for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace

void Coordinator::applyMarkdownCommand(const MarkdownCommand& command) {
  if (!surface_) return;
  surface_->takeKeyboardFocus();
  const std::u16string text = surface_->string();
  const Range16 s = editor::clampToText(surface_->selectedRange(), size16(text));
  const std::u16string selected = slice(text, s);

  using Kind = MarkdownCommand::Kind;
  // The selection afterwards covers the inner text without its marks, so typing replaces a
  // placeholder at once. Bold with the caret at 10 inserts "**bold text**" and selects 9 units
  // from 12.
  auto wrap = [&](std::u16string_view open, std::u16string_view close, std::u16string_view placeholder) {
    const std::u16string x = selected.empty() ? std::u16string(placeholder) : selected;
    const std::u16string replacement = std::u16string(open) + x + std::u16string(close);
    replaceRangeAndSelect(s, replacement, {s.location + static_cast<int64_t>(open.size()), size16(x)});
  };
  switch (command.kind) {
    case Kind::bold: wrap(u"**", u"**", u"bold text"); return;
    case Kind::italic: wrap(u"*", u"*", u"italic text"); return;
    case Kind::strikethrough: wrap(u"~~", u"~~", u"struck text"); return;
    case Kind::inlineCode: wrap(u"`", u"`", u"code"); return;
    case Kind::codeBlock: wrap(u"```\n", u"\n```", u"code"); return;
    case Kind::link: {
      const std::u16string x = selected.empty() ? std::u16string(u"link text") : selected;
      // The 3 counts "[", "]" and "(", which puts the selection on "url". With "docs" selected at
      // 5, the result is "[docs](url)" and the selection starts at 12.
      replaceRangeAndSelect(s, u"[" + x + u"](url)", {s.location + size16(x) + 3, 3});
      return;
    }
    case Kind::heading: {
      // A level of 0 gives one "#" and a level of 9 gives six.
      const int64_t level = std::clamp<int64_t>(command.headingLevel, 1, 6);
      prefixSelectedLines(std::u16string(static_cast<size_t>(level), u'#') + u" ", u"Heading", true);
      return;
    }
    case Kind::blockquote: prefixSelectedLines(u"> ", u"quote", false); return;
    case Kind::bulletedList: prefixSelectedLines(u"- ", u"item", false); return;
    case Kind::taskList: prefixSelectedLines(u"- [ ] ", u"task", false); return;
    case Kind::numberedList: numberSelectedLines(); return;
    case Kind::body: convertLinesToParagraph(); return;
    case Kind::table: {
      // Line breaks at the ends of the selection would break the header row, so they are trimmed;
      // a selection of blanks alone falls back to "Header".
      std::u16string header = trimmedCopy(selected);
      if (header.empty()) header = u"Header";
      replaceRangeAndSelect(s, u"| " + header + u" | Header |\n| --- | --- |\n| Cell | Cell |", {s.location + 2, size16(header)});
      return;
    }
    case Kind::footnote: {
      const std::u16string reference = u"[^" + decimal(editor::nextFootnoteNumber(text)) + u"]";
      const std::u16string definition = u"\n\n" + reference + u": Footnote text";
      if (selected.empty()) {
        replaceRangeAndSelect(s, u"text" + reference + definition, {s.location, 4});
      } else {
        // The 4 stands for the two line feeds and the ": ", and 13 is the length of "Footnote
        // text". With "word" at 0 and "[^1]" as reference, the selection starts at 4 + 8 + 4 = 16.
        replaceRangeAndSelect(s, selected + reference + definition,
                              {s.location + size16(selected) + 2 * size16(reference) + 4, 13});
      }
      return;
    }
    case Kind::horizontalRule: {
      const std::u16string rule = editor::horizontalRuleText(s.location, s.length, text);
      replaceRangeAndSelect(s, rule, {s.location + size16(rule), 0});
      return;
    }
  }
}

void Coordinator::prefixSelectedLines(const std::u16string& prefix, const std::u16string& placeholder,
                                      bool stripsHeadingMarkers) {
  const std::u16string text = surface_->string();
  const Range16 s = editor::clampToText(surface_->selectedRange(), size16(text));
  const Range16 block = editor::selectedLineBlockRange(s.location, s.length, text);
  const std::u16string blockText = slice(text, block);
  editor::LinePieces lines = editor::splitLinePieces(blockText);
  // A block of blanks and breaks alone becomes one line with the placeholder selected. Its last
  // line feed is put back, since the line below would otherwise join it.
  if (trimmedCopy(blockText).empty()) {
    const std::u16string replacement = prefix + placeholder + (lines.endsWithLineFeed ? u"\n" : u"");
    replaceRangeAndSelect(block, replacement, {block.location + size16(prefix), size16(placeholder)});
    return;
  }
  for (std::u16string& piece : lines.pieces) {
    // Only truly empty lines are passed over; a line holding just blanks still gets the prefix.
    if (piece.empty()) continue;
    // The old marker goes before the new one is added; the other way round, the new marker would
    // be the one stripped.
    if (stripsHeadingMarkers) piece = editor::stripHeadingMarker(piece);
    piece = prefix + piece;
  }
  const std::u16string replacement = editor::joinLinePieces(lines);
  replaceRangeAndSelect(block, replacement, {block.location, size16(replacement)});
}

void Coordinator::numberSelectedLines() {
  const std::u16string text = surface_->string();
  const Range16 s = editor::clampToText(surface_->selectedRange(), size16(text));
  const Range16 block = editor::selectedLineBlockRange(s.location, s.length, text);
  const std::u16string blockText = slice(text, block);
  editor::LinePieces lines = editor::splitLinePieces(blockText);
  if (trimmedCopy(blockText).empty()) {
    replaceRangeAndSelect(block, std::u16string(u"1. item") + (lines.endsWithLineFeed ? u"\n" : u""),
                          {block.location + 3, 4});
    return;
  }
  // An empty line keeps its number without showing it, so the numbers count the lines.
  for (size_t i = 0; i < lines.pieces.size(); ++i) {
    // The pieces "a", "" and "b" become "1. a", "" and "3. b".
    if (!lines.pieces[i].empty()) lines.pieces[i] = decimal(static_cast<int64_t>(i) + 1) + u". " + lines.pieces[i];
  }
  const std::u16string replacement = editor::joinLinePieces(lines);
  replaceRangeAndSelect(block, replacement, {block.location, size16(replacement)});
}

void Coordinator::convertLinesToParagraph() {
  const std::u16string text = surface_->string();
  const Range16 s = editor::clampToText(surface_->selectedRange(), size16(text));
  const Range16 block = editor::selectedLineBlockRange(s.location, s.length, text);
  editor::LinePieces lines = editor::splitLinePieces(slice(text, block));
  // A blank block gets no placeholder here, unlike in the other line helpers.
  for (std::u16string& piece : lines.pieces) piece = editor::stripBlockMarkers(piece);
  const std::u16string replacement = editor::joinLinePieces(lines);
  replaceRangeAndSelect(block, replacement, {block.location, size16(replacement)});
}

}  // namespace wrenloft
