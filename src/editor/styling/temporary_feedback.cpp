#include "editor/styling/temporary_feedback.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
#include "platform/text/attribute_additions.h"
#include "platform/text/attributes.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;
namespace attr = platform::attr;

std::u16string_view contentOf(std::u16string_view text, const platform::LineBounds& line) {
  return text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start));
}

// Every line of `range`, which already holds whole lines, in absolute offsets.
template <class Visit>
void forEachLineOf(std::u16string_view text, Range16 range, Visit&& visit) {
  const std::u16string_view lines = text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
  platform::forEachLine(lines, [&](const platform::LineBounds& l) {
    visit(platform::LineBounds{l.start + range.location, l.contentsEnd + range.location, l.end + range.location});
    return true;
  });
}

template <class Visit>
void forEachMatchOf(const platform::BuiltinRegex& pattern, std::u16string_view text, Range16 range, Visit&& visit) {
  pattern->forEachMatch(text, range, [&](const platform::RegexMatch& m) {
    visit(m.range());
    return true;
  });
}

// Where the 3-character marker of a fence line starts: its first unit that is not a blank or tab.
int64_t fenceMarkerStart(std::u16string_view content) {
  size_t first = 0;
  while (first < content.size() && (content[first] == u' ' || content[first] == u'\t')) ++first;
  return static_cast<int64_t>(first);
}

bool isThematicBreakText(std::u16string_view content) {
  const std::u16string_view t = platform::trimmedWhitespace(content);
  return t == u"---" || t == u"***" || t == u"___";
}

// What both halves of one application read off the same whole lines: the lines themselves and the
// inline spans in them, in text order. Writing fonts into the storage leaves its text as it was,
// so the drawing half reads what the font half read, found once; the spans of all kinds are tried
// only where a marker stands, found in one walk.
struct LineScan {
  std::vector<platform::LineBounds> lines;
  std::vector<Range16> bold, italic, strikethrough, inlineCode;
};

LineScan scanLines(std::u16string_view text, Range16 range) {
  LineScan scan;
  forEachLineOf(text, range, [&](const platform::LineBounds& line) { scan.lines.push_back(line); });
  const std::vector<int64_t> markers = inlineSpanMarkers(text, range);
  const auto collect = [&](InlineSpan span, std::vector<Range16>& into) {
    forEachInlineSpanMatch(span, text, range, markers, [&](Range16 m) { into.push_back(m); });
  };
  collect(InlineSpan::bold, scan.bold);
  collect(InlineSpan::italic, scan.italic);
  collect(InlineSpan::strikethrough, scan.strikethrough);
  collect(InlineSpan::inlineCode, scan.inlineCode);
  return scan;
}

// Whether a fence is open after `lines` (whole lines) when one was open before them, counting
// fence lines as the feedback does.
bool fenceStateAfter(std::u16string_view text, Range16 lines, bool inside) {
  if (lines.empty()) return inside;
  forEachLineOf(text, lines, [&](const platform::LineBounds& line) {
    if (markdownFenceMarker(contentOf(text, line))) inside = !inside;
  });
  return inside;
}

// Whether a fence is open at line start `to`, given the state at line start `from` on either side
// of it: each fence line between flips the state, whichever way they are counted.
bool fenceStateAt(std::u16string_view text, int64_t to, int64_t from, bool openAtFrom) {
  return fenceStateAfter(text, platform::rangeFromBounds(std::min(from, to), std::max(from, to)), openAtFrom);
}

// The persistent half: fonts of headings, emphasis and code in the storage itself, because the
// view draws no temporary font. Colours stay temporary, except those of the code attributes.
// `inside` tells whether a fence is open at the start of the scanned lines.
void writeFontFeedback(platform::TextStorage& storage, const LineScan& scan, const MarkdownSourceStyle& style, bool inside) {
  const std::u16string_view text = storage.string();
  const platform::Color syntax = markdownSyntaxColor();
  const platform::AttributesPtr code = platform::makeAttributes(
      {{attr::kFont, style.codeFont}, {attr::kForegroundColor, syntax}, {attr::kParagraphStyle, style.codeParagraphStyle}});
  const platform::AttributesPtr headingText = platform::makeAttributes({{attr::kFont, style.headingFont}});
  const platform::AttributesPtr headingMarker =
      platform::makeAttributes({{attr::kFont, style.baseFont}, {attr::kForegroundColor, syntax}});
  const platform::AttributesPtr bold = platform::makeAttributes({{attr::kFont, style.boldFont}});
  const platform::AttributesPtr italic = platform::makeAttributes({{attr::kFont, style.italicFont}});
  const platform::AttributesPtr codeSpan = platform::makeAttributes({{attr::kFont, style.codeFont}});
  // Gathered in order and written in one go: the storage ends as one write after another would
  // leave it.
  platform::AttributeAdditions additions;
  for (const platform::LineBounds& line : scan.lines) {
    const std::u16string_view content = contentOf(text, line);
    const std::optional<int64_t> markerEnd = markdownHeadingMarkerEnd(content);
    if (!markerEnd) continue;
    const int64_t textStart = markdownHeadingTextLocation(content, line.start);
    additions.add({textStart, line.contentsEnd - textStart}, headingText);
    additions.add({line.start, *markerEnd}, headingMarker);
  }
  for (const Range16 m : scan.bold) {
    if (m.length > 4) additions.add({m.location + 2, m.length - 4}, bold);
  }
  for (const Range16 m : scan.italic) {
    if (m.length > 2) additions.add({m.location + 1, m.length - 2}, italic);
  }
  for (const Range16 m : scan.inlineCode) additions.add(m, codeSpan);
  for (const platform::LineBounds& line : scan.lines) {
    const bool isFence = markdownFenceMarker(contentOf(text, line)).has_value();
    if (inside || isFence) additions.add(line.contentsRange(), code);
    if (isFence) inside = !inside;
  }
  for (const platform::LineBounds& line : scan.lines) {
    if (isTabIndentedLine(line.start, line.contentsEnd - line.start, text)) additions.add(line.contentsRange(), code);
  }
  storage.addAttributes(additions);
}

// The drawing-only half: colours, the code and emphasis fonts and the heavier heading stroke,
// gathered in order and laid in one go over `range`, the lines `scan` holds; `inside` as for the
// fonts.
void layTemporaryFeedback(platform::LayoutManager& layout, std::u16string_view text, Range16 range,
                          const LineScan& scan, const MarkdownSourceStyle& style, bool inside) {
  const platform::Color syntax = markdownSyntaxColor();
  const platform::AttributesPtr syntaxColour = platform::makeAttributes({{attr::kForegroundColor, syntax}});
  const platform::AttributesPtr delimiterColour =
      platform::makeAttributes({{attr::kForegroundColor, markdownDelimiterColor()}});
  const platform::AttributesPtr code =
      platform::makeAttributes({{attr::kFont, style.codeFont}, {attr::kForegroundColor, syntax}});
  const platform::AttributesPtr heading = platform::makeAttributes({{attr::kFont, style.headingFont},
                                                                    {attr::kForegroundColor, style.textColor},
                                                                    {attr::kStrokeWidth, kTemporaryHeadingStrokeWidth}});
  const platform::AttributesPtr headingMarker =
      platform::makeAttributes({{attr::kForegroundColor, syntax}, {attr::kFont, style.baseFont}});
  const platform::AttributesPtr bold = platform::makeAttributes({{attr::kFont, style.boldFont}});
  const platform::AttributesPtr italic = platform::makeAttributes({{attr::kFont, style.italicFont}});
  platform::AttributeAdditions additions;
  const auto tabIndented = [&](const platform::LineBounds& line) {
    return isTabIndentedLine(line.start, line.contentsEnd - line.start, text);
  };

  for (const platform::LineBounds& line : scan.lines) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) continue;
    if (const std::optional<int64_t> markerEnd = markdownHeadingMarkerEnd(content)) {
      const int64_t textStart = markdownHeadingTextLocation(content, line.start);
      additions.add({textStart, line.contentsEnd - textStart}, heading);
      additions.add({line.start, *markerEnd}, headingMarker);
    }
    if (const std::optional<Range16> marker = markdownQuoteMarker(content)) {
      additions.add(line.contentsRange(), syntaxColour);
      additions.add({line.start + marker->location, marker->length}, delimiterColour);
    }
    if (const std::optional<Range16> marker = markdownListMarker(content)) {
      additions.add({line.start + marker->location, marker->length}, syntaxColour);
    }
    // A bar is one UTF-16 unit and never half of a surrogate pair.
    for (size_t i = content.find(u'|'); i != std::u16string_view::npos; i = content.find(u'|', i + 1)) {
      additions.add({line.start + static_cast<int64_t>(i), 1}, syntaxColour);
    }
    if (isThematicBreakText(content) && isThematicBreakContext(line.start, text)) {
      additions.add(line.contentsRange(), syntaxColour);
    }
    if (tabIndented(line)) additions.add(line.contentsRange(), code);
  }

  // Both hold a "[": lines without one have neither.
  if (text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)).find(u'[') !=
      std::u16string_view::npos) {
    forEachMatchOf(kTaskMarkerPattern, text, range, [&](Range16 m) { additions.add(m, syntaxColour); });
    forEachMatchOf(kFootnotePattern, text, range, [&](Range16 m) { additions.add(m, syntaxColour); });
  }
  const auto delimited = [&](Range16 m, int64_t marker, const platform::AttributesPtr* innerFont) {
    if (m.length < 2 * marker) return;
    additions.add({m.location, marker}, syntaxColour);
    additions.add({m.end() - marker, marker}, syntaxColour);
    if (innerFont) additions.add({m.location + marker, m.length - 2 * marker}, *innerFont);
  };
  for (const Range16 m : scan.bold) delimited(m, 2, &bold);
  for (const Range16 m : scan.italic) delimited(m, 1, &italic);
  for (const Range16 m : scan.strikethrough) delimited(m, 2, nullptr);
  for (const Range16 m : scan.inlineCode) {
    if (m.length < 2) continue;
    additions.add(m, code);
    additions.add({m.location, 1}, delimiterColour);
    additions.add({m.end() - 1, 1}, delimiterColour);
  }
  forEachLinkMatch(text, range, [&](Range16 m) {
    forEachLinkPart(text, m, [&](Range16 part, const platform::Color& colour) {
      if (colour == syntax) {
        additions.add(part, syntaxColour);
      } else {
        additions.add(part, platform::makeAttributes({{attr::kForegroundColor, colour}}));
      }
    });
  });

  for (const platform::LineBounds& line : scan.lines) {
    const std::u16string_view content = contentOf(text, line);
    const bool isFence = markdownFenceMarker(content).has_value();
    if (inside || isFence) additions.add(line.contentsRange(), code);
    if (!isFence) continue;
    const Range16 marker = platform::clampRange({line.start + fenceMarkerStart(content), 3}, line.contentsEnd);
    additions.add(marker, delimiterColour);
    inside = !inside;
  }
  for (const platform::LineBounds& line : scan.lines) {
    if (tabIndented(line)) additions.add(line.contentsRange(), code);
  }
  // Lines laid as they were drawn stay on screen: only what now looks different is redrawn.
  layout.rewriteTemporaryAttributes(range, [&] { layout.addTemporaryAttributes(additions); });
}

// The lines of `range` outside `covered`, before and after it (either may be empty).
std::pair<Range16, Range16> linesOutside(Range16 range, Range16 covered) {
  const int64_t beforeEnd = std::clamp(covered.location, range.location, range.end());
  const int64_t afterStart = std::clamp(covered.end(), range.location, range.end());
  return {platform::rangeFromBounds(range.location, beforeEnd), platform::rangeFromBounds(afterStart, range.end())};
}

}  // namespace

void applyTemporaryMarkdownFeedback(EditorTextSurface& surface, Range16 requested, std::u16string_view reason,
                                    Coordinator& c, const WrenloftTextEditor& value, TemporaryFeedbackMemo* memo) {
  if (value.isPlainEditorMode || value.isAmbientFocusEnabled || c.lastAmbientOverlayRange) return;
  platform::TextStorage& storage = surface.textStorage();
  platform::LayoutManager& layout = surface.layoutManager();
  const std::u16string_view text = storage.string();
  const auto n = static_cast<int64_t>(text.size());
  const std::optional<Range16> inside = platform::intersection(requested, {0, n});
  if (!inside) return;
  const Range16 range = platform::clampRange(platform::lineRange(text, *inside), n);
  if (range.empty()) return;

  const MarkdownSourceStyle style = markdownSourceStyle(c);
  const bool fenceOpen = c.fenceStateCache.isInsideFence(range.location, text);
  if (reason == kTextDidChangeFeedbackReason) {
    if (memo) memo->lines = {0, 0};
    // After the key's own style pass: what that pass took off stays off, as when the feedback came
    // first and the pass took it away again. Lines it cleared whole need no feedback at all.
    const std::vector<Range16> cleared = c.keyStylePassClearings.value_or(std::vector<Range16>{});
    for (const Range16& r : cleared) {
      if (platform::intersection(r, {0, n}).value_or(Range16{}).contains(range)) return;
    }
    // Most lines come out as they were: only those whose feedback changed are redrawn.
    layout.rewriteTemporaryAttributes(range, [&] {
      removeTemporaryMarkdownAttributes(surface, range);
      layTemporaryFeedback(layout, storage.string(), range, scanLines(storage.string(), range), style, fenceOpen);
    });
    for (const Range16& r : cleared) {
      if (const std::optional<Range16> both = platform::intersection(r, range)) removeTemporaryMarkdownAttributes(surface, *both);
    }
    return;
  }
  const auto applyOver = [&](Range16 lines, bool open) {
    if (lines.empty()) return;
    const LineScan scan = scanLines(text, lines);
    writeFontFeedback(storage, scan, style, open);
    layTemporaryFeedback(layout, storage.string(), lines, scan, style, open);
  };

  // Lines an earlier pass covered, with nothing changed since, already hold what this pass would
  // write there: only the lines outside them are written. That needs this pass to see the fences
  // over them as the earlier one did, which it checks where the two ranges meet.
  const bool unchanged = memo && !memo->lines.empty() && memo->storageStamp == storage.changeStamp() &&
                         memo->temporaryStamp == layout.temporaryAttributesStamp() && memo->style == style &&
                         range.location <= memo->lines.end() && memo->lines.location <= range.end();
  bool reused = false;
  if (unchanged) {
    const Range16 covered = memo->lines;
    const int64_t meet = std::max(range.location, covered.location);
    const bool oursAtMeet = fenceStateAfter(text, platform::rangeFromBounds(range.location, meet), fenceOpen);
    const bool theirsAtMeet = fenceStateAt(text, meet, memo->fenceAnchor, memo->fenceOpenAtAnchor);
    if (oursAtMeet == theirsAtMeet) {
      const auto [before, after] = linesOutside(range, covered);
      storage.beginEditing();  // one edit of the storage, as for a whole pass
      applyOver(before, fenceOpen);
      if (!after.empty()) {
        applyOver(after, fenceStateAfter(text, platform::rangeFromBounds(range.location, after.location), fenceOpen));
      }
      storage.endEditing();
      memo->lines = platform::unionRange(range, covered);
      reused = true;
    }
  }
  if (!reused) {
    applyOver(range, fenceOpen);
    if (memo) memo->lines = range;
  }
  if (memo) {
    // This pass's start: its state there agrees with every line the memo covers.
    memo->fenceAnchor = range.location;
    memo->fenceOpenAtAnchor = fenceOpen;
    memo->storageStamp = storage.changeStamp();
    memo->temporaryStamp = layout.temporaryAttributesStamp();
    memo->style = style;
  }
}

void writeTemporaryFontFeedback(EditorTextSurface& surface, Range16 lines, Coordinator& c) {
  const std::u16string_view text = surface.textStorage().string();
  writeFontFeedback(surface.textStorage(), scanLines(text, lines), markdownSourceStyle(c),
                    c.fenceStateCache.isInsideFence(lines.location, text));
}

void layTemporaryColourFeedback(EditorTextSurface& surface, Range16 lines, Coordinator& c) {
  const std::u16string_view text = surface.textStorage().string();
  layTemporaryFeedback(surface.layoutManager(), text, lines, scanLines(text, lines), markdownSourceStyle(c),
                       c.fenceStateCache.isInsideFence(lines.location, text));
}

void installTemporaryMarkdownFeedbackHandler(Coordinator& coordinator, const WrenloftTextEditor& value) {
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  auto memo = std::make_shared<TemporaryFeedbackMemo>();
  coordinator.temporaryMarkdownFeedbackHandler = [weak, value, memo](Range16 range, std::u16string reason) {
    const std::shared_ptr<Coordinator> self = weak.lock();
    if (!self || !self->surface()) return;
    applyTemporaryMarkdownFeedback(*self->surface(), range, reason, *self, value, memo.get());
  };
}

}  // namespace wrenloft
