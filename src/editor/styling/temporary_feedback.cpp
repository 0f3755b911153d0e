#include "editor/styling/temporary_feedback.h"

#include <memory>
#include <string>

#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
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

// The persistent half: fonts of headings, emphasis and code in the storage itself, because the
// view draws no temporary font. Colours stay temporary, except those of the code attributes.
void writeFontFeedback(platform::TextStorage& storage, Range16 range, const MarkdownSourceStyle& style,
                       Coordinator& c) {
  const std::u16string_view text = storage.string();
  const platform::Color syntax = markdownSyntaxColor();
  const platform::Attributes code{{attr::kFont, style.codeFont},
                                  {attr::kForegroundColor, syntax},
                                  {attr::kParagraphStyle, style.codeParagraphStyle}};
  const auto add = [&](Range16 r, const platform::AttributeKey& key, const platform::AttributeValue& value) {
    if (r.length > 0) storage.addAttribute(r, key, value);
  };
  storage.beginEditing();
  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    const std::optional<int64_t> markerEnd = markdownHeadingMarkerEnd(content);
    if (!markerEnd) return;
    const int64_t textStart = markdownHeadingTextLocation(content, line.start);
    add({textStart, line.contentsEnd - textStart}, attr::kFont, style.headingFont);
    if (*markerEnd > 0) {
      storage.addAttributes({line.start, *markerEnd}, {{attr::kFont, style.baseFont}, {attr::kForegroundColor, syntax}});
    }
  });
  forEachMatchOf(kBoldPattern, text, range, [&](Range16 m) {
    if (m.length > 4) add({m.location + 2, m.length - 4}, attr::kFont, style.boldFont);
  });
  forEachMatchOf(kItalicPattern, text, range, [&](Range16 m) {
    if (m.length > 2) add({m.location + 1, m.length - 2}, attr::kFont, style.italicFont);
  });
  forEachMatchOf(kInlineCodePattern, text, range, [&](Range16 m) { add(m, attr::kFont, style.codeFont); });
  bool inside = c.fenceStateCache.isInsideFence(range.location, text);
  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    const bool isFence = markdownFenceMarker(contentOf(text, line)).has_value();
    if ((inside || isFence) && line.contentsEnd > line.start) storage.addAttributes(line.contentsRange(), code);
    if (isFence) inside = !inside;
  });
  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    if (isTabIndentedLine(line.start, line.contentsEnd - line.start, text)) {
      storage.addAttributes(line.contentsRange(), code);
    }
  });
  storage.endEditing();
}

// The drawing-only half: colours, the code and emphasis fonts and the heavier heading stroke.
void layTemporaryFeedback(platform::LayoutManager& layout, std::u16string_view text, Range16 range,
                          const MarkdownSourceStyle& style, Coordinator& c) {
  const platform::Color syntax = markdownSyntaxColor();
  const platform::Color delimiter = markdownDelimiterColor();
  const auto colour = [&](Range16 r, const platform::Color& value) {
    if (r.length > 0) layout.addTemporaryAttribute(attr::kForegroundColor, value, r);
  };
  const auto lay = [&](Range16 r, const platform::Attributes& attributes) {
    if (r.length > 0) layout.addTemporaryAttributes(attributes, r);
  };
  const platform::Attributes code{{attr::kFont, style.codeFont}, {attr::kForegroundColor, syntax}};
  const platform::Attributes heading{{attr::kFont, style.headingFont},
                                     {attr::kForegroundColor, style.textColor},
                                     {attr::kStrokeWidth, kTemporaryHeadingStrokeWidth}};
  const platform::Attributes headingMarker{{attr::kForegroundColor, syntax}, {attr::kFont, style.baseFont}};
  const auto tabIndented = [&](const platform::LineBounds& line) {
    return isTabIndentedLine(line.start, line.contentsEnd - line.start, text);
  };

  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) return;
    if (const std::optional<int64_t> markerEnd = markdownHeadingMarkerEnd(content)) {
      const int64_t textStart = markdownHeadingTextLocation(content, line.start);
      lay({textStart, line.contentsEnd - textStart}, heading);
      lay({line.start, *markerEnd}, headingMarker);
    }
    if (const std::optional<Range16> marker = markdownQuoteMarker(content)) {
      colour(line.contentsRange(), syntax);
      colour({line.start + marker->location, marker->length}, delimiter);
    }
    if (const std::optional<Range16> marker = markdownListMarker(content)) {
      colour({line.start + marker->location, marker->length}, syntax);
    }
    // A bar is one UTF-16 unit and never half of a surrogate pair.
    for (size_t i = content.find(u'|'); i != std::u16string_view::npos; i = content.find(u'|', i + 1)) {
      colour({line.start + static_cast<int64_t>(i), 1}, syntax);
    }
    if (isThematicBreakText(content) && isThematicBreakContext(line.start, text)) colour(line.contentsRange(), syntax);
    if (tabIndented(line)) lay(line.contentsRange(), code);
  });

  forEachMatchOf(kTaskMarkerPattern, text, range, [&](Range16 m) { colour(m, syntax); });
  forEachMatchOf(kFootnotePattern, text, range, [&](Range16 m) { colour(m, syntax); });
  const auto delimited = [&](Range16 m, int64_t marker, const platform::FontDescriptor* innerFont) {
    if (m.length < 2 * marker) return;
    colour({m.location, marker}, syntax);
    colour({m.end() - marker, marker}, syntax);
    if (innerFont && m.length > 2 * marker) {
      layout.addTemporaryAttribute(attr::kFont, *innerFont, {m.location + marker, m.length - 2 * marker});
    }
  };
  forEachMatchOf(kBoldPattern, text, range, [&](Range16 m) { delimited(m, 2, &style.boldFont); });
  forEachMatchOf(kItalicPattern, text, range, [&](Range16 m) { delimited(m, 1, &style.italicFont); });
  forEachMatchOf(kStrikethroughPattern, text, range, [&](Range16 m) { delimited(m, 2, nullptr); });
  forEachMatchOf(kInlineCodePattern, text, range, [&](Range16 m) {
    if (m.length < 2) return;
    lay(m, code);
    colour({m.location, 1}, delimiter);
    colour({m.end() - 1, 1}, delimiter);
  });
  forEachLinkMatch(text, range, [&](Range16 m) { forEachLinkPart(text, m, colour); });

  bool inside = c.fenceStateCache.isInsideFence(range.location, text);
  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    const bool isFence = markdownFenceMarker(content).has_value();
    if (inside || isFence) lay(line.contentsRange(), code);
    if (!isFence) return;
    const Range16 marker = platform::clampRange({line.start + fenceMarkerStart(content), 3}, line.contentsEnd);
    colour(marker, delimiter);
    inside = !inside;
  });
  forEachLineOf(text, range, [&](const platform::LineBounds& line) {
    if (tabIndented(line)) lay(line.contentsRange(), code);
  });
  layout.invalidateDisplay(range);
}

}  // namespace

void applyTemporaryMarkdownFeedback(EditorTextSurface& surface, Range16 requested, std::u16string_view reason,
                                    Coordinator& c, const WrenloftTextEditor& value) {
  if (value.isPlainEditorMode || value.isAmbientFocusEnabled || c.lastAmbientOverlayRange) return;
  platform::TextStorage& storage = surface.textStorage();
  const std::u16string_view text = storage.string();
  const auto n = static_cast<int64_t>(text.size());
  const std::optional<Range16> inside = platform::intersection(requested, {0, n});
  if (!inside) return;
  const Range16 range = platform::clampRange(platform::lineRange(text, *inside), n);
  if (range.empty()) return;

  const MarkdownSourceStyle style = markdownSourceStyle(c);
  if (reason == kTextDidChangeFeedbackReason) {
    removeTemporaryMarkdownAttributes(surface, range);
  } else {
    writeFontFeedback(storage, range, style, c);
  }
  layTemporaryFeedback(surface.layoutManager(), storage.string(), range, style, c);
}

void writeTemporaryFontFeedback(EditorTextSurface& surface, Range16 lines, Coordinator& c) {
  writeFontFeedback(surface.textStorage(), lines, markdownSourceStyle(c), c);
}

void layTemporaryColourFeedback(EditorTextSurface& surface, Range16 lines, Coordinator& c) {
  layTemporaryFeedback(surface.layoutManager(), surface.textStorage().string(), lines, markdownSourceStyle(c), c);
}

void installTemporaryMarkdownFeedbackHandler(Coordinator& coordinator, const WrenloftTextEditor& value) {
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  coordinator.temporaryMarkdownFeedbackHandler = [weak, value](Range16 range, std::u16string reason) {
    const std::shared_ptr<Coordinator> self = weak.lock();
    if (!self || !self->surface()) return;
    applyTemporaryMarkdownFeedback(*self->surface(), range, reason, *self, value);
  };
}

}  // namespace wrenloft
