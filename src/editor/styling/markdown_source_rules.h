#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/color.h"
#include "platform/text/font_descriptor.h"
#include "platform/text/paragraph_style.h"
#include "platform/text/text_storage.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// Quiet grey for Markdown syntax: markers, code text, link targets, table pipes.
platform::Color markdownSyntaxColor();
// Quieter still: backticks, link punctuation and fence markers.
platform::Color markdownDelimiterColor();

// The fonts, colours and paragraph styles one styling call works with, made from the editor's
// settings on each call.
struct MarkdownSourceStyle {
  platform::FontDescriptor baseFont;
  platform::FontDescriptor headingFont;
  platform::FontDescriptor boldFont;
  platform::FontDescriptor italicFont;
  platform::FontDescriptor codeFont;
  platform::Color textColor;
  platform::ParagraphStyle quoteParagraphStyle;
  platform::ParagraphStyle codeParagraphStyle;
  bool operator==(const MarkdownSourceStyle&) const = default;
};

// The bold face of the base font; the system font's bold when the family has none.
platform::FontDescriptor headingFont(const platform::FontDescriptor& base);
platform::ParagraphStyle quoteParagraphStyle(double lineHeight);

// ---- Line recognisers: one line's text without its terminator ----
// Index just past the last "#" of an ATX heading marker.
std::optional<int64_t> markdownHeadingMarkerEnd(std::u16string_view line);
int64_t markdownHeadingTextLocation(std::u16string_view line, int64_t lineStart);
// Start and length within the line.
std::optional<platform::Range16> markdownQuoteMarker(std::u16string_view line);
std::optional<platform::Range16> markdownListMarker(std::u16string_view line);
// "```" or "~~~" when the line opens or closes a fence.
std::optional<std::u16string_view> markdownFenceMarker(std::u16string_view line);

// ---- Location tests on the whole text ----
bool isThematicBreakContext(int64_t lineStart, std::u16string_view text);
bool isTabIndentedLine(int64_t lineStart, int64_t lineLength, std::u16string_view text);
// How far back the fence-state scan looks; fences further back are not seen.
inline constexpr int64_t kFenceScanDistance = 40'000;
bool scanFenceState(int64_t location, std::u16string_view text);

// ---- The inline patterns, compiled once ----
extern const platform::BuiltinRegex kBoldPattern;
extern const platform::BuiltinRegex kItalicPattern;
extern const platform::BuiltinRegex kStrikethroughPattern;
extern const platform::BuiltinRegex kInlineCodePattern;
extern const platform::BuiltinRegex kLinkPattern;
extern const platform::BuiltinRegex kTaskMarkerPattern;
extern const platform::BuiltinRegex kFootnotePattern;
// Compiles every inline pattern above now rather than at its first use.
void compileInlinePatterns();

// The inline spans of bold, italic, strikethrough and inline code.
enum class InlineSpan { bold, italic, strikethrough, inlineCode };

// Every match of the span's pattern (kBoldPattern, kItalicPattern, kStrikethroughPattern or
// kInlineCodePattern) in a search of `range`, in order, found by a direct scan: each pattern is a
// marker, a run of anything but the marker and a line feed, and the marker again, so one walk over
// the units finds what the search finds without an attempt at every unit.
void forEachInlineSpanMatch(InlineSpan span, std::u16string_view text, platform::Range16 range,
                            const std::function<void(platform::Range16)>& visit);
// Where in `range` a span of any kind can open ("*", "_", "~" or "`"), in order: found in one
// walk, so that several kinds' matches over one range need no walk each.
std::vector<int64_t> inlineSpanMarkers(std::u16string_view text, platform::Range16 range);
// forEachInlineSpanMatch over `range`, trying only `markers`, which inlineSpanMarkers found over
// that same range of that same text.
void forEachInlineSpanMatch(InlineSpan span, std::u16string_view text, platform::Range16 range,
                            const std::vector<int64_t>& markers, const std::function<void(platform::Range16)>& visit);

// Every link-pattern match inside `range`. A match never crosses a line feed and always holds
// "](", so only the stretches between line feeds that hold one are searched: a long line of
// brackets costs one scan for "](" instead of quadratic backtracking.
void forEachLinkMatch(std::u16string_view text, platform::Range16 range,
                      const std::function<void(platform::Range16)>& visit);

// The coloured parts of a link match, in order: the "!" before an image, the opening bracket, the
// "](" and the closing parenthesis in the delimiter colour, then the target in the syntax colour.
void forEachLinkPart(std::u16string_view text, platform::Range16 match,
                     const std::function<void(platform::Range16, const platform::Color&)>& visit);

// Adds the Markdown source attributes over `range` of the storage (whole lines for the line
// rules). Removes nothing; a later rule replaces on its ranges only the keys it sets. Only the
// selection's location is used, for the caret test of a lone tab-indented line.
void applyMarkdownSourceStyles(platform::TextStorage& storage, platform::Range16 range,
                               const MarkdownSourceStyle& style, int64_t selectionLocation);

}  // namespace wrenloft
