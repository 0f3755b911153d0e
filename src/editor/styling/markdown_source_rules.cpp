#include "editor/styling/markdown_source_rules.h"

#include <algorithm>

#include "editor/editor_fonts.h"
#include "platform/fonts/font_catalog.h"
#include "platform/text/attributes.h"
#include "platform/text/unit_search.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

const platform::BuiltinRegex kBoldPattern{uR"((?<!\\)(?:\*\*[^*\n]+\*\*|__[^_\n]+__))"};
const platform::BuiltinRegex kItalicPattern{uR"((?<![\\*])\*[^*\n]+\*(?!\*)|(?<![\\_])_[^_\n]+_(?!_))"};
const platform::BuiltinRegex kStrikethroughPattern{uR"((?<!\\)~~[^~\n]+~~)"};
const platform::BuiltinRegex kInlineCodePattern{uR"((?<!\\)`[^`\n]+`)"};
const platform::BuiltinRegex kLinkPattern{uR"(\[[^\]\n]+\]\([^\)\n]+\))"};
const platform::BuiltinRegex kTaskMarkerPattern{uR"((?m)^[ \t]*-[ \t]+\[[ xX]\][ \t]+(?=\S))"};
const platform::BuiltinRegex kFootnotePattern{uR"(\[\^\d+\])"};

void compileInlinePatterns() {
  for (const platform::BuiltinRegex* pattern : {&kBoldPattern, &kItalicPattern, &kStrikethroughPattern, &kInlineCodePattern,
                                                &kLinkPattern, &kTaskMarkerPattern, &kFootnotePattern}) {
    (void)pattern->get();
  }
}

namespace {

using platform::Range16;
namespace attr = platform::attr;

constexpr bool isBlankChar(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view contentOf(std::u16string_view text, const platform::LineBounds& line) {
  return text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start));
}

// Calls `visit` with every whole line that `range` touches, in absolute offsets.
template <class Visit>
void forEachLineIn(std::u16string_view text, Range16 range, Visit&& visit) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  if (r.empty()) return;
  const platform::LineBounds whole = platform::lineBounds(text, r);
  const std::u16string_view lines =
      text.substr(static_cast<size_t>(whole.start), static_cast<size_t>(whole.end - whole.start));
  platform::forEachLine(lines, [&](const platform::LineBounds& l) {
    visit(platform::LineBounds{l.start + whole.start, l.contentsEnd + whole.start, l.end + whole.start});
    return true;
  });
}

void forEachMatchIn(const platform::BuiltinRegex& pattern, std::u16string_view text, Range16 range,
                    const std::function<void(Range16)>& visit) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  if (r.empty()) return;
  pattern->forEachMatch(text, r, [&](const platform::RegexMatch& m) {
    visit(m.range());
    return true;
  });
}

platform::AttributesPtr colourSet(const platform::Color& c) {
  return platform::makeAttributes({{attr::kForegroundColor, c}});
}

// The attribute sets the rules add, made once per call and shared by every range they cover.
struct RuleAttributes {
  explicit RuleAttributes(const MarkdownSourceStyle& style)
      : syntax(colourSet(markdownSyntaxColor())),
        delimiter(colourSet(markdownDelimiterColor())),
        code(platform::makeAttributes({{attr::kFont, style.codeFont},
                                       {attr::kForegroundColor, markdownSyntaxColor()},
                                       {attr::kParagraphStyle, style.codeParagraphStyle}})),
        heading(
            platform::makeAttributes({{attr::kFont, style.headingFont}, {attr::kForegroundColor, style.textColor}})),
        headingMarker(
            platform::makeAttributes({{attr::kFont, style.baseFont}, {attr::kForegroundColor, markdownSyntaxColor()}})),
        quote(platform::makeAttributes(
            {{attr::kForegroundColor, markdownSyntaxColor()}, {attr::kParagraphStyle, style.quoteParagraphStyle}})),
        bold(platform::makeAttributes({{attr::kFont, style.boldFont}, {attr::kForegroundColor, style.textColor}})),
        italic(platform::makeAttributes({{attr::kFont, style.italicFont}, {attr::kForegroundColor, style.textColor}})),
        strikethrough(platform::makeAttributes(
            {{attr::kForegroundColor, style.textColor}, {attr::kStrikethroughStyle, int64_t{1}}})),
        inlineCode(
            platform::makeAttributes({{attr::kFont, style.codeFont}, {attr::kForegroundColor, markdownSyntaxColor()}})),
        tableRow(platform::makeAttributes({{attr::kFont, style.codeFont}, {attr::kForegroundColor, style.textColor}})) {
  }
  // Just the foreground colour.
  platform::AttributesPtr syntax, delimiter;
  platform::AttributesPtr code, heading, headingMarker, quote, bold, italic, strikethrough, inlineCode, tableRow;
  // The colour-only set for `c`, shared when it is one of the two above.
  platform::AttributesPtr colour(const platform::Color& c) const {
    if (c == *syntax->get<platform::Color>(attr::kForegroundColor)) return syntax;
    if (c == *delimiter->get<platform::Color>(attr::kForegroundColor)) return delimiter;
    return colourSet(c);
  }
};

void add(platform::AttributeAdditions& s, Range16 r, const platform::AttributesPtr& a) { s.add(r, a); }

// A span between two markers of `markerLength`: the markers in the syntax colour, the inner
// text through `inner`.
template <class Inner>
void delimitedSpan(platform::AttributeAdditions& s, const RuleAttributes& rules, Range16 match, int64_t markerLength,
                   Inner&& inner) {
  if (match.length < 2 * markerLength) return;
  // In text order: the three ranges do not overlap, so their order changes nothing else.
  add(s, {match.location, markerLength}, rules.syntax);
  if (match.length - 2 * markerLength > 0) inner(Range16{match.location + markerLength, match.length - 2 * markerLength});
  add(s, {match.end() - markerLength, markerLength}, rules.syntax);
}

void styleIndentedCode(platform::AttributeAdditions& s, std::u16string_view text, Range16 range,
                       const RuleAttributes& rules, int64_t selectionLocation) {
  const int64_t n = static_cast<int64_t>(text.size());
  const Range16 r = platform::clampRange(range, n);
  if (r.empty()) return;
  auto tabIndented = [&](const platform::LineBounds& l) {
    return isTabIndentedLine(l.start, l.contentsEnd - l.start, text);
  };
  int64_t position = r.location;
  while (position < r.end()) {
    const int64_t at = std::min(position, n - 1);
    const platform::LineBounds line = platform::lineBounds(text, {at, 0});
    if (tabIndented(line)) {
      bool qualifies = selectionLocation >= line.start && selectionLocation <= line.end;
      if (!qualifies && line.start > 0) qualifies = tabIndented(platform::lineBounds(text, {line.start - 1, 0}));
      if (!qualifies && line.end < n) qualifies = tabIndented(platform::lineBounds(text, {line.end, 0}));
      if (qualifies) add(s, line.contentsRange(), rules.code);
    }
    position = std::max(position + 1, line.start + std::max<int64_t>(line.end - line.start, 1));
  }
}

bool isThematicBreakText(std::u16string_view content) {
  const std::u16string_view t = platform::trimmedWhitespace(content);
  return t == u"---" || t == u"***" || t == u"___";
}

}  // namespace

platform::Color markdownSyntaxColor() { return platform::Color::dynamic({0.36, 0.36, 0.36, 1}, {0.70, 0.70, 0.70, 1}); }

platform::Color markdownDelimiterColor() {
  return platform::Color::dynamic({0.52, 0.52, 0.52, 1}, {0.56, 0.56, 0.56, 1});
}

platform::FontDescriptor headingFont(const platform::FontDescriptor& base) {
  const platform::FontResolver& resolver = editorFontResolver();
  const platform::FontDescriptor bold = resolver.withBold(base);
  // Only a real bold face counts: a family without one falls back to the system font's bold.
  if (platform::isBoldWeight(bold.weight) && (bold.family.empty() || resolver.hasFace(bold))) return bold;
  return resolver.systemFont(base.pixelSize, 700);
}

platform::ParagraphStyle quoteParagraphStyle(double lineHeight) {
  platform::ParagraphStyle p;
  p.lineSpacing = lineHeight;
  p.paragraphSpacing = 12;
  p.lineBreakMode = platform::LineBreakMode::byWordWrapping;
  p.headIndent = 18;
  p.firstLineHeadIndent = 0;
  return p;
}

std::optional<int64_t> markdownHeadingMarkerEnd(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && i < 3 && line[i] == u' ') ++i;
  const size_t runStart = i;
  while (i < line.size() && line[i] == u'#') ++i;
  const size_t run = i - runStart;
  if (run == 0 || run > 6) return std::nullopt;
  if (i >= line.size() || !isBlankChar(line[i])) return std::nullopt;
  size_t j = i;
  while (j < line.size() && isBlankChar(line[j])) ++j;
  if (j >= line.size()) return std::nullopt;
  return static_cast<int64_t>(i);
}

int64_t markdownHeadingTextLocation(std::u16string_view line, int64_t lineStart) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  while (i < line.size() && line[i] == u'#') ++i;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  const int64_t last = line.empty() ? 0 : static_cast<int64_t>(line.size()) - 1;
  return std::min(static_cast<int64_t>(i), last) + lineStart;
}

std::optional<Range16> markdownQuoteMarker(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  const size_t start = i;
  while (i < line.size() && line[i] == u'>') ++i;
  if (i == start) return std::nullopt;
  if (i < line.size() && isBlankChar(line[i])) ++i;
  return Range16{static_cast<int64_t>(start), static_cast<int64_t>(i - start)};
}

std::optional<Range16> markdownListMarker(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  const size_t start = i;
  if (i >= line.size()) return std::nullopt;
  if (line[i] == u'-' || line[i] == u'*' || line[i] == u'+') {
    if (i + 1 < line.size() && isBlankChar(line[i + 1])) return Range16{static_cast<int64_t>(start), 2};
    return std::nullopt;
  }
  size_t digitsEnd = i;
  while (digitsEnd < line.size()) {
    size_t unitLength = 1;
    const char32_t c = platform::codePointAt(line, digitsEnd, &unitLength);
    if (!platform::isDecimalDigit(c)) break;
    digitsEnd += std::max<size_t>(unitLength, 1);
  }
  if (digitsEnd == i) return std::nullopt;
  if (digitsEnd + 1 < line.size() && line[digitsEnd] == u'.' && isBlankChar(line[digitsEnd + 1])) {
    return Range16{static_cast<int64_t>(start), static_cast<int64_t>(digitsEnd + 2 - start)};
  }
  return std::nullopt;
}

std::optional<std::u16string_view> markdownFenceMarker(std::u16string_view line) {
  const std::u16string_view t = platform::trimmedWhitespace(line);
  if (t.starts_with(u"```")) return u"```";
  if (t.starts_with(u"~~~")) return u"~~~";
  return std::nullopt;
}

bool isThematicBreakContext(int64_t lineStart, std::u16string_view text) {
  if (lineStart <= 0) return true;
  const int64_t n = static_cast<int64_t>(text.size());
  const platform::LineBounds previous = platform::lineBounds(text, {std::min(lineStart, n) - 1, 0});
  return platform::trimmedWhitespace(contentOf(text, previous)).empty();
}

bool isTabIndentedLine(int64_t lineStart, int64_t lineLength, std::u16string_view text) {
  return lineLength > 0 && lineStart >= 0 && lineStart < static_cast<int64_t>(text.size()) &&
         text[static_cast<size_t>(lineStart)] == u'\t';
}

bool scanFenceState(int64_t location, std::u16string_view text) {
  if (location <= 0 || text.empty()) return false;
  const int64_t end = std::min(location, static_cast<int64_t>(text.size()));
  const int64_t start = std::max<int64_t>(0, location - kFenceScanDistance);
  if (start >= end) return false;
  // The scanned stretch starts a line of its own. A fence line is one whose first unit after its
  // blanks opens "```" or "~~~": so only those runs are looked for, each checked back to the
  // start of its line, instead of walking every line of the stretch.
  const std::u16string_view stretch = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  bool inside = false;
  for (size_t q = platform::nextOfEither(stretch, 0, u'`', u'~'); q != std::u16string_view::npos;
       q = platform::nextOfEither(stretch, q + 1, u'`', u'~')) {
    if (q + 2 >= stretch.size() || stretch[q + 1] != stretch[q] || stretch[q + 2] != stretch[q]) continue;
    size_t lineStart = q;
    while (lineStart > 0 && platform::isWhitespace(stretch[lineStart - 1])) --lineStart;
    if (lineStart == 0 || platform::lineBreakLengthAt(stretch, static_cast<int64_t>(lineStart) - 1) > 0) {
      inside = !inside;
    }
  }
  return inside;
}

void forEachLinkMatch(std::u16string_view text, Range16 range, const std::function<void(Range16)>& visit) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  int64_t position = r.location;
  while (position < r.end()) {
    const size_t feed = text.substr(0, static_cast<size_t>(r.end())).find(u'\n', static_cast<size_t>(position));
    const int64_t stretchEnd = feed == std::u16string_view::npos ? r.end() : static_cast<int64_t>(feed);
    const std::u16string_view stretch =
        text.substr(static_cast<size_t>(position), static_cast<size_t>(stretchEnd - position));
    if (stretch.find(u"](") != std::u16string_view::npos) {
      forEachMatchIn(kLinkPattern, text, {position, stretchEnd - position}, visit);
    }
    position = stretchEnd + 1;
  }
}

namespace {

// One inline span: its marker, repeated `markerLength` times on each side.
struct SpanShape {
  char16_t marker;
  int64_t markerLength;
  // Italic: the marker may not follow another and the closing one may not be followed by one.
  bool single;
};

// Whether the span of `shape` whose opening marker starts at `p` matches in a search of a range
// ending at `stop`: its end when it does. As in the search, the test before the opening marker
// sees the text before the range, and the one after the closing marker sees nothing past `stop`.
std::optional<int64_t> spanEnd(std::u16string_view text, int64_t stop, int64_t p, SpanShape shape) {
  const auto at = [&](int64_t i) { return text[static_cast<size_t>(i)]; };
  if (p + shape.markerLength > stop) return std::nullopt;
  for (int64_t k = 0; k < shape.markerLength; ++k) {
    if (at(p + k) != shape.marker) return std::nullopt;
  }
  if (p > 0 && (at(p - 1) == u'\\' || (shape.single && at(p - 1) == shape.marker))) return std::nullopt;
  // The inner run takes every unit up to the next marker or line feed; it cannot give any back,
  // since the closing marker can only stand where the run stopped.
  int64_t close = p + shape.markerLength;
  while (close < stop && at(close) != shape.marker && at(close) != u'\n') ++close;
  if (close == p + shape.markerLength || close + shape.markerLength > stop) return std::nullopt;
  for (int64_t k = 0; k < shape.markerLength; ++k) {
    if (at(close + k) != shape.marker) return std::nullopt;
  }
  const int64_t end = close + shape.markerLength;
  if (shape.single && end < stop && at(end) == shape.marker) return std::nullopt;
  return end;
}

// The span's shapes: the marker it opens with, and the other one bold and italic also take.
std::pair<SpanShape, std::optional<SpanShape>> spanShapes(InlineSpan span) {
  switch (span) {
    case InlineSpan::bold: return {SpanShape{u'*', 2, false}, SpanShape{u'_', 2, false}};
    case InlineSpan::italic: return {SpanShape{u'*', 1, true}, SpanShape{u'_', 1, true}};
    case InlineSpan::strikethrough: return {SpanShape{u'~', 2, false}, std::nullopt};
    case InlineSpan::inlineCode: break;
  }
  return {SpanShape{u'`', 1, false}, std::nullopt};
}

bool opensAnyInlineSpan(char16_t c) { return c == u'*' || c == u'_' || c == u'~' || c == u'`'; }

// Tries a span of `span` at every position `next` gives in order (each at least the one before),
// skipping those a match already took, as a walk over every unit of `r` would.
template <class Next>
void matchSpansAt(InlineSpan span, std::u16string_view text, Range16 r, Next&& next,
                  const std::function<void(Range16)>& visit) {
  const auto [first, second] = spanShapes(span);
  int64_t from = r.location;  // the first unit no match took
  for (std::optional<int64_t> p = next(from); p && *p < r.end(); p = next(from)) {
    const char16_t c = text[static_cast<size_t>(*p)];
    std::optional<int64_t> end;
    if (c == first.marker) {
      end = spanEnd(text, r.end(), *p, first);
    } else if (second && c == second->marker) {
      end = spanEnd(text, r.end(), *p, *second);
    }
    if (end) visit({*p, *end - *p});
    from = end ? *end : *p + 1;
  }
}

}  // namespace

void forEachInlineSpanMatch(InlineSpan span, std::u16string_view text, Range16 range,
                            const std::function<void(Range16)>& visit) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  const auto [first, second] = spanShapes(span);
  const char16_t a = first.marker;
  const char16_t b = second ? second->marker : first.marker;
  matchSpansAt(
      span, text, r,
      [&](int64_t from) -> std::optional<int64_t> {
        for (int64_t p = from; p < r.end(); ++p) {
          const char16_t c = text[static_cast<size_t>(p)];
          if (c == a || c == b) return p;
        }
        return std::nullopt;
      },
      visit);
}

std::vector<int64_t> inlineSpanMarkers(std::u16string_view text, Range16 range) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  std::vector<int64_t> markers;
  for (int64_t p = r.location; p < r.end(); ++p) {
    if (opensAnyInlineSpan(text[static_cast<size_t>(p)])) markers.push_back(p);
  }
  return markers;
}

void forEachInlineSpanMatch(InlineSpan span, std::u16string_view text, Range16 range,
                            const std::vector<int64_t>& markers, const std::function<void(Range16)>& visit) {
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  auto at = markers.begin();
  matchSpansAt(
      span, text, r,
      [&](int64_t from) -> std::optional<int64_t> {
        while (at != markers.end() && *at < from) ++at;
        if (at == markers.end()) return std::nullopt;
        return *at;
      },
      visit);
}

void forEachLinkPart(std::u16string_view text, Range16 match,
                     const std::function<void(Range16, const platform::Color&)>& visit) {
  const std::u16string_view m = text.substr(static_cast<size_t>(match.location), static_cast<size_t>(match.length));
  const size_t k = m.find(u"](");
  if (k == std::u16string_view::npos) return;
  const int64_t split = match.location + static_cast<int64_t>(k);
  const platform::Color delimiter = markdownDelimiterColor();
  if (match.location > 0 && text[static_cast<size_t>(match.location - 1)] == u'!') visit({match.location - 1, 1}, delimiter);
  visit({match.location, 1}, delimiter);
  visit({split, 2}, delimiter);
  visit({match.end() - 1, 1}, delimiter);
  visit({split + 2, match.end() - 1 - (split + 2)}, markdownSyntaxColor());
}

void applyMarkdownSourceStyles(platform::TextStorage& s, Range16 range, const MarkdownSourceStyle& style,
                               int64_t selectionLocation) {
  const std::u16string_view text = s.string();
  const Range16 r = platform::clampRange(range, static_cast<int64_t>(text.size()));
  if (r.empty()) return;
  const RuleAttributes rules(style);
  // Every rule reads the text only, so the additions can wait until all of them have spoken.
  platform::AttributeAdditions a;

  // 1 to 3: headings, block quotes, list markers.
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) return;
    if (const std::optional<int64_t> markerEnd = markdownHeadingMarkerEnd(content)) {
      const int64_t textStart = markdownHeadingTextLocation(content, line.start);
      if (line.contentsEnd > textStart) {
        add(a, {textStart, line.contentsEnd - textStart}, rules.heading);
      }
      add(a, {line.start, *markerEnd}, rules.headingMarker);
    }
  });
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) return;
    // The marker lies inside the line, so the line's colour is the marker's too.
    if (markdownQuoteMarker(content)) add(a, line.contentsRange(), rules.quote);
  });
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) return;
    if (const std::optional<Range16> marker = markdownListMarker(content)) {
      add(a, {line.start + marker->location, marker->length}, rules.syntax);
    }
  });

  // 4 to 7: inline spans.
  forEachInlineSpanMatch(InlineSpan::bold, text, r, [&](Range16 m) {
    delimitedSpan(a, rules, m, 2, [&](Range16 inner) { add(a, inner, rules.bold); });
  });
  forEachInlineSpanMatch(InlineSpan::italic, text, r, [&](Range16 m) {
    delimitedSpan(a, rules, m, 1, [&](Range16 inner) { add(a, inner, rules.italic); });
  });
  forEachInlineSpanMatch(InlineSpan::strikethrough, text, r, [&](Range16 m) {
    delimitedSpan(a, rules, m, 2, [&](Range16 inner) { add(a, inner, rules.strikethrough); });
  });
  forEachInlineSpanMatch(InlineSpan::inlineCode, text, r, [&](Range16 m) {
    if (m.length < 2) return;
    add(a, {m.location, 1}, rules.delimiter);
    if (m.length > 2) add(a, {m.location + 1, m.length - 2}, rules.inlineCode);
    add(a, {m.end() - 1, 1}, rules.delimiter);
  });

  // 8: indented code (tab-indented lines only).
  styleIndentedCode(a, text, r, rules, selectionLocation);

  // 9: links and images.
  forEachLinkMatch(text, r, [&](Range16 m) {
    forEachLinkPart(text, m, [&](Range16 part, const platform::Color& c) { add(a, part, rules.colour(c)); });
  });

  // 10: table rows.
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.find(u'|') == std::u16string_view::npos) return;
    add(a, line.contentsRange(), rules.tableRow);
    // A bar is one UTF-16 unit and never part of a surrogate pair, so unit offsets are exact.
    for (size_t i = 0; i < content.size(); ++i) {
      if (content[i] == u'|') add(a, {line.start + static_cast<int64_t>(i), 1}, rules.syntax);
    }
  });

  // 11 and 12: task markers and footnote references.
  // A task marker holds a "[": a range without one has none.
  if (text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)).find(u'[') !=
      std::u16string_view::npos) {
    forEachMatchIn(kTaskMarkerPattern, text, r, [&](Range16 m) { add(a, m, rules.syntax); });
  }
  forEachMatchIn(kFootnotePattern, text, r, [&](Range16 m) { add(a, m, rules.syntax); });

  // 13: thematic breaks.
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (!content.empty() && isThematicBreakText(content) && isThematicBreakContext(line.start, text)) {
      add(a, line.contentsRange(), rules.syntax);
    }
  });

  // 14: fenced code. The state is taken at the first whole line, so a range starting inside a
  // fence line does not count that line twice.
  bool inside = scanFenceState(platform::lineBounds(text, {r.location, 0}).start, text);
  forEachLineIn(text, r, [&](const platform::LineBounds& line) {
    const std::u16string_view content = contentOf(text, line);
    if (content.empty()) return;
    const bool isFence = markdownFenceMarker(content).has_value();
    if (inside || isFence) add(a, line.contentsRange(), rules.code);
    if (!isFence) return;
    size_t first = 0;
    while (first < content.size() && isBlankChar(content[first])) ++first;
    add(a, platform::clampRange({line.start + static_cast<int64_t>(first), 3}, line.contentsEnd), rules.delimiter);
    inside = !inside;
  });
  s.addAttributes(a);
}

}  // namespace wrenloft
