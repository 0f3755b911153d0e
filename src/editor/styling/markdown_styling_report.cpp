/*
 * Builds a tab-separated plain-text snapshot of the live editor: selection, visible ranges, fonts,
 * the coordinator's pending styling state, and a row for each sampled bold match and indented
 * line. The report function first clamps the selection to the text, then derives ranges from it
 * and from the viewport, gathers matches, and lastly joins the rows. Bold and monospace verdicts
 * come from the face the stored font is drawn with, so a row reflects what the storage holds
 * rather than what the rules meant to set. A registration function hands the store a callback that
 * reaches the coordinator through a weak pointer and builds the report on request.
 */
#include "editor/styling/markdown_styling_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "editor/diagnostic_text.h"
#include "editor/editor_fonts.h"
#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/visible_range.h"
#include "persistence/persistence_utilities.h"
#include "platform/fonts/font_metrics.h"
#include "platform/format/date_text.h"
#include "platform/format/number_text.h"
#include "platform/text/attributes.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// Counted in UTF-16 units before escaping, so the printed excerpt can be longer: 90 line feeds
// come out as 180 units.
constexpr size_t kExcerptUnits = 90;
// Caps the detail rows only. The totals in the report still count what was found beyond it.
constexpr size_t kBoldMatchLines = 40;
constexpr size_t kCodeLines = 30;
// Up to this length the whole text is searched for bold; above it, only a window around the
// selection.
constexpr int64_t kWholeTextBoldSearchLength = 50'000;
constexpr int64_t kBoldSearchMargin = 5'000;

// Takes an optional so that plain ranges and the coordinator's optional pending ranges go through
// one call.
std::u16string rangeText(std::optional<Range16> range) {
  return platform::asciiToUtf16(rangeDebugDescription(range));
}

std::u16string flag(bool value) { return value ? u"true" : u"false"; }
std::u16string onOff(bool value) { return value ? u"on" : u"off"; }
std::u16string decimal(int64_t value) { return editor::decimalText(value); }

// The member pointer picks which bool to print. "nil" means there is no pending edit context at
// all, which differs from a context whose flag is false.
template <class T>
std::u16string optionalFlag(const std::optional<T>& context, bool T::*field) {
  return context ? flag((*context).*field) : u"nil";
}

// Four components between 0 and 1 take 31 characters, well within the buffer. Larger values would
// be cut by snprintf rather than overrun it.
std::u16string rgbaText(const platform::Rgba& c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "r=%.3f g=%.3f b=%.3f a=%.3f", c.red, c.green, c.blue, c.alpha);
  return platform::asciiToUtf16(buffer);
}

std::u16string alignmentText(platform::TextAlignment a) {
  switch (a) {
    case platform::TextAlignment::natural: return u"natural";
    case platform::TextAlignment::left: return u"left";
    case platform::TextAlignment::right: return u"right";
    case platform::TextAlignment::center: return u"center";
    case platform::TextAlignment::justified: return u"justified";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler that checks
  // switches can point out an enumerator added later.
  return u"natural";
}

std::u16string lineBreakText(platform::LineBreakMode mode) {
  switch (mode) {
    case platform::LineBreakMode::byWordWrapping: return u"wordWrapping";
    case platform::LineBreakMode::byCharWrapping: return u"charWrapping";
    case platform::LineBreakMode::byClipping: return u"clipping";
  }
  return u"wordWrapping";
}

// Returns a copy, so the result does not depend on how long the attributes live; an absent font
// attribute gives nullopt.
std::optional<platform::FontDescriptor> fontAttribute(const platform::Attributes& attributes) {
  const platform::FontDescriptor* font = attributes.get<platform::FontDescriptor>(platform::attr::kFont);
  return font ? std::optional<platform::FontDescriptor>(*font) : std::nullopt;
}

// The traits the report judges a font by: those of the face it is drawn with.
struct FaceTraits {
  bool bold = false;
  bool mono = false;
};

// Without a font both traits are false. When no drawn face is found, the requested weight and
// pitch decide instead, so the verdict then tells what was asked for, not what is on screen.
FaceTraits faceTraits(const std::optional<platform::FontDescriptor>& font) {
  if (!font) return {};
  const std::optional<platform::FontFace> face = platform::drawnFace(*font, platform::FontCatalog{});
  if (!face) return {platform::isBoldWeight(font->weight), font->fixedPitch};
  return {platform::isBoldWeight(face->weight), face->mono};
}

// The match's report line, its attributes read inside the markers.
std::u16string boldMatchLine(size_t k, Range16 match, const platform::TextStorage& storage, std::u16string_view text,
                             Range16 activeParagraph) {
  // Skips the two-unit opening marker: a match at 10 is sampled at 12, the first unit of its text.
  // The inner max keeps the upper bound at 0 or more, because std::clamp is undefined when the
  // upper bound is below the lower one.
  const int64_t sample = std::clamp<int64_t>(match.location + 2, 0, std::max<int64_t>(storage.length() - 1, 0));
  Range16 effective;
  const std::optional<platform::FontDescriptor> font = fontAttribute(storage.attributesAt(sample, &effective));
  // Ranges that merely touch may intersect in an empty range, so the row below also asks for a
  // positive length before it says true.
  const std::optional<Range16> overlap = platform::intersection(match, activeParagraph);
  return decimal(static_cast<int64_t>(k)) + u".\tmatch=" + rangeText(match) + u"\tsample=" + decimal(sample) +
         u"\tfont=" + fontReportDescription(font) + u"\tisBold=" + flag(faceTraits(font).bold) +
         u"\teffectiveFontRange=" + rangeText(effective) + u"\tinActiveParagraph=" +
         flag(overlap && overlap->length > 0) + u"\ttext=\"" + reportExcerpt(text, match) + u"\"";
}

// Reports the attributes at the first unit of the line, which is the tab or blank of the indent,
// not the text behind it. Lines from indentedCodeLines have content, so that unit belongs to the
// line itself and not to its break.
std::u16string codeLineLine(size_t k, Range16 line, const platform::TextStorage& storage, std::u16string_view text) {
  const Range16 content = rangeTrimmingTrailingNewlines(line, text);
  const int64_t at = std::clamp<int64_t>(content.location, 0, std::max<int64_t>(storage.length() - 1, 0));
  Range16 effective;
  // Kept as a reference because the paragraph pointer below points into these attributes.
  const platform::Attributes& attributes = storage.attributesAt(at, &effective);
  const std::optional<platform::FontDescriptor> font = fontAttribute(attributes);
  const platform::ParagraphStyle* paragraph = attributes.get<platform::ParagraphStyle>(platform::attr::kParagraphStyle);
  return decimal(static_cast<int64_t>(k)) + u".\tline=" + rangeText(line) + u"\tcontent=" + rangeText(content) +
         u"\tfont=" + fontReportDescription(font) + u"\tisMonospace=" + flag(faceTraits(font).mono) +
         u"\theadIndent=" + (paragraph ? editor::oneDecimalText(paragraph->headIndent) : u"nil") +
         u"\teffectiveFontRange=" + rangeText(effective) + u"\ttext=\"" + reportExcerpt(text, content) + u"\"";
}

// The lines of `visible` that begin with a tab or four blanks and hold more than their breaks.
std::vector<Range16> indentedCodeLines(std::u16string_view text, Range16 visible) {
  std::vector<Range16> found;
  const auto n = static_cast<int64_t>(text.size());
  if (n == 0) return found;
  int64_t position = visible.location;
  while (position < visible.end()) {
    // The lookup is held to the last unit, so a visible range that reaches beyond the text cannot
    // ask for a line outside it.
    const Range16 line = platform::lineRange(text, {std::min(position, n - 1), 0});
    const Range16 content = rangeTrimmingTrailingNewlines(line, text);
    const std::u16string_view body =
        text.substr(static_cast<size_t>(content.location), static_cast<size_t>(content.length));
    // The empty test must come first, because front() on an empty view is undefined. A line
    // holding just a tab still counts.
    if (!body.empty() && (body.front() == u'\t' || body.starts_with(u"    "))) found.push_back(line);
    // Steps to the next line, or by one unit when the line found does not lead forward. Without
    // that fallback the loop could stay at one position forever.
    position = line.empty() || line.end() <= position ? position + 1 : line.end();
  }
  return found;
}

}  // namespace

// Clips the range to the text first, so a stale range gives a shorter or empty excerpt instead of
// reading out of bounds. Escaping line feeds and tabs keeps each excerpt on one row and inside one
// tab-separated column.
std::u16string reportExcerpt(std::u16string_view text, Range16 range) {
  const std::optional<Range16> inside = platform::intersection(range, {0, static_cast<int64_t>(text.size())});
  if (!inside || inside->empty()) return u"";
  std::u16string_view part = text.substr(static_cast<size_t>(inside->location), static_cast<size_t>(inside->length));
  const bool cut = part.size() > kExcerptUnits;
  // The cut may fall inside a surrogate pair. With 89 letters followed by an emoji, the 90th unit
  // is a lone high surrogate, which the loop turns into U+FFFD before "..." is added.
  if (cut) part = part.substr(0, kExcerptUnits);
  std::u16string out;
  out.reserve(part.size() + 8);
  for (size_t i = 0; i < part.size(); ++i) {
    const char16_t c = part[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    // Copies both halves of a valid pair and steps over the second, which would otherwise be taken
    // for a lone low surrogate on the next turn.
    if (high && i + 1 < part.size() && part[i + 1] >= 0xDC00 && part[i + 1] <= 0xDFFF) {
      out += c;
      out += part[++i];
    } else if (high || low) {
      out += u'\uFFFD';
    } else if (c == u'\n') {
      out += u"\\n";
    } else if (c == u'\t') {
      out += u"\\t";
    } else {
      out += c;
    }
  }
  if (cut) out += u"...";
  return out;
}

// Describes the drawn face, so a font requested as bold but drawn with a regular-weight face is
// not listed as bold. That difference is what explains a thin line on screen.
std::u16string fontReportDescription(const std::optional<platform::FontDescriptor>& font) {
  if (!font) return u"nil";
  const std::optional<platform::FontFace> face = platform::drawnFace(*font, platform::FontCatalog{});
  std::u16string name;
  std::vector<std::u16string> traits;
  if (face && !face->postScriptName.empty()) {
    name = platform::utf8ToUtf16Lossy(face->postScriptName);
    if (platform::isBoldWeight(face->weight)) traits.emplace_back(u"bold");
    if (face->italic) traits.emplace_back(u"italic");
    if (face->mono) traits.emplace_back(u"mono");
  } else {
    // A face fontconfig does not list: the font as asked for.
    name = platform::utf8ToUtf16Lossy(platform::FontResolver::displayName(*font));
    if (font->isBold()) traits.emplace_back(u"bold");
    if (font->italic) traits.emplace_back(u"italic");
    if (font->fixedPitch) traits.emplace_back(u"mono");
  }
  std::u16string joined;
  // The comma goes before each trait but the first, giving for example "bold,mono".
  for (const std::u16string& t : traits) joined += (joined.empty() ? u"" : u",") + t;
  return name + u" " + editor::oneDecimalText(font->pixelSize) + u"pt [" + (joined.empty() ? u"regular" : joined) +
         u"]";
}

std::u16string colorReportDescription(const platform::Color& color) {
  std::u16string text = u"sRGB " + rgbaText(color.light);
  if (color.dark) text += u" dark sRGB " + rgbaText(*color.dark);
  return text;
}

std::u16string paragraphStyleReportDescription(const platform::ParagraphStyle& p) {
  return u"lineSpacing=" + editor::oneDecimalText(p.lineSpacing) +
         u" paragraphSpacing=" + editor::oneDecimalText(p.paragraphSpacing) +
         u" paragraphSpacingBefore=" + editor::oneDecimalText(p.paragraphSpacingBefore) +
         u" firstLineHeadIndent=" + editor::oneDecimalText(p.firstLineHeadIndent) +
         u" headIndent=" + editor::oneDecimalText(p.headIndent) + u" tailIndent=" + editor::oneDecimalText(p.tailIndent) +
         u" tabStops=" + decimal(static_cast<int64_t>(p.tabStops.size())) +
         u" defaultTabInterval=" + editor::oneDecimalText(p.defaultTabInterval) + u" alignment=" +
         alignmentText(p.alignment) + u" lineBreakMode=" + lineBreakText(p.lineBreakMode);
}

// Reads the coordinator as it is at the time of the call. Each entry must stay a single row, since
// the caller joins them with line feeds.
std::vector<std::u16string> stylingStateReportLines(Coordinator& c) {
  const std::optional<Coordinator::PendingEditStyleContext>& edit = c.pendingEditStyleContext;
  using Context = Coordinator::PendingEditStyleContext;
  std::u16string replacement = u"nil";
  if (c.pendingEditReplacementString) {
    // Drops the "nil" so that an empty replacement, as in a deletion, prints as nothing and can be
    // told from no pending replacement. Only line feeds are escaped, and the length is not
    // limited.
    replacement.clear();
    for (char16_t ch : *c.pendingEditReplacementString) {
      if (ch == u'\n') {
        replacement += u"\\n";
      } else {
        replacement += ch;
      }
    }
  }
  return {
      u"styleGeneration: " + decimal(c.styleGeneration),
      u"lastStyleSignature: " + c.lastStyleSignature,
      u"pendingLocalStyleRange: " + rangeText(c.pendingLocalStyleRange),
      u"pendingFullStyleRange: " + rangeText(c.pendingFullStyleRange),
      u"pendingLocalStyleRequiresBaseReset: " + flag(c.pendingLocalStyleRequiresBaseReset),
      u"pendingEditRangeHint: " + rangeText(c.pendingEditRangeHint),
      u"pendingEditReplacementString: " + replacement,
      u"pendingEditContext.preEditStyleRange: " +
          (edit ? rangeText(edit->preEditStyleRange) : std::u16string(u"nil")),
      u"pendingEditContext.preEditHadMarkdownSyntax: " + optionalFlag(edit, &Context::preEditHadMarkdownSyntax),
      u"pendingEditContext.touchedMarkdownStructure: " + optionalFlag(edit, &Context::touchedMarkdownStructure),
      u"pendingEditContext.touchedNewline: " + optionalFlag(edit, &Context::touchedNewline),
      u"pendingEditContext.requiresDestructiveStyleReset: " +
          optionalFlag(edit, &Context::requiresDestructiveStyleReset),
      u"styledRangeRecords: " + decimal(static_cast<int64_t>(c.styledRangeRecords.size())),
      u"scrollSoftStyledRangeRecords: " + decimal(static_cast<int64_t>(c.scrollSoftStyledRangeRecords.size())),
      u"lastViewportStyledRange: nil",
      u"isActivelyScrolling: " + flag(c.isActivelyScrolling),
      u"lastScrollSettledAt: " + platform::shortestDecimal(c.lastScrollSettledAt),
      u"launchRestoreSource: " + c.launchRestoreSource,
      u"launchRestoreSelection: " + rangeText(c.launchRestoreSelection),
      u"launchRestoreAnchor: nil",
      u"launchRestoreCompleted: " + flag(c.launchRestoreCompleted),
      u"shouldPreferLaunchSelectionAnchor: " + flag(c.scroll().isLaunchRestoreActive(c, c.now())),
      u"lastKnownTextLength: " + decimal(c.lastKnownTextLength),
      u"isPlainEditorMode: " + flag(c.isPlainEditorMode),
      u"isAmbientFocusEnabled: " + flag(c.isAmbientFocusEnabled),
      u"isDebugDisableFullStylePassWhileTyping: " + flag(c.isDebugDisableFullStylePassWhileTyping),
  };
}

// Both length and ranges are in UTF-16 units. The order matters: the bold window and the active
// paragraph are built from the clamped selection, and the code lines from the visible range.
std::u16string markdownStylingReport(EditorTextSurface& surface, Coordinator& c, const WrenloftTextEditor& value,
                                     platform::Timestamp captured) {
  const platform::TextStorage& storage = surface.textStorage();
  const std::u16string& text = storage.string();
  const auto length = static_cast<int64_t>(text.size());
  const Range16 selected = surface.selectedRange();
  const int64_t s = std::clamp<int64_t>(selected.location, 0, length);
  // The length is clamped against what remains after the location: in a text of 100 units, {98,
  // 10} becomes {98, 2}.
  const Range16 selection{s, std::clamp<int64_t>(selected.length, 0, length - s)};
  // A caret at the very end has no unit of its own, so the paragraph of the last unit is taken.
  // After a final line feed this is the paragraph which that line feed ends.
  const Range16 active = length > 0 ? platform::paragraphRange(text, {std::min(s, length - 1), 0}) : Range16{};
  Range16 visible;
  Range16 stable;
  if (length > 0) {
    SurfaceVisibleTextView view(surface);
    visible = visibleParagraphRange(view, {0, length});
    stable = stableVisibleStyleRange(view, {0, length});
  }
  Range16 boldRange{0, length};
  // In a text of 60,000 units with the caret at 20,000, the window runs from 15,000 to 25,001, a
  // caret counting as one unit. Widening it to whole paragraphs keeps a bold span at its edge from
  // being cut in two, as a match never crosses a line feed.
  if (length > kWholeTextBoldSearchLength) {
    const int64_t from = std::max<int64_t>(0, s - kBoldSearchMargin);
    const int64_t to = std::min(length, s + std::max<int64_t>(selection.length, 1) + kBoldSearchMargin);
    boldRange = platform::paragraphRange(text, {from, to - from});
  }
  // Holds the matches beyond the row limit too, because the total and the omitted count are taken
  // from its size.
  std::vector<Range16> boldMatches;
  if (!boldRange.empty()) {
    kBoldPattern->forEachMatch(text, boldRange, [&](const platform::RegexMatch& m) {
      boldMatches.push_back(m.range());
      return true;
    });
  }
  const std::vector<Range16> codeLines = indentedCodeLines(text, visible);

  // Stays "unavailable" unless there is a clip view and the scroll side can also vouch for its
  // geometry.
  std::u16string geometry = u"scrollGeometry=unavailable";
  if (surface.clipView()) {
    if (const std::optional<ReliableScrollGeometry> g = c.scroll().reliableScrollGeometry(surface)) {
      geometry = scrollGeometryDescription(*g);
    }
  }
  const platform::Attributes& typing = *surface.typingAttributes();
  const platform::ParagraphStyle* typingParagraph = typing.get<platform::ParagraphStyle>(platform::attr::kParagraphStyle);
  const std::optional<platform::Color> textColor = surface.viewTextColor();

  // The mode, whitespace and debug rows here come from the editor value passed in, while the
  // Coordinator section prints the coordinator's own fields. Comparing the two shows whether they
  // have drifted apart.
  std::vector<std::u16string> lines = {
      u"Wrenloft Markdown Styling Report",
      u"Captured: " + platform::formattedDateTime(captured),
      u"Document characters: " + decimal(length),
      u"Source highlighting: " + std::u16string(value.isPlainEditorMode ? u"off (plain editor mode)" : u"on"),
      u"Generation highlighting: on",
      u"Whitespace: " + onOff(value.isShowingWhitespace) + u", Ambient: " + onOff(value.isAmbientFocusEnabled),
      u"Debug disables full style while typing: " + flag(value.isDebugDisableFullStylePassWhileTyping),
      u"Selected range: " + rangeText(selection),
      u"Active paragraph range: " + rangeText(active),
      u"Active paragraph text: " + reportExcerpt(text, active),
      u"Visible paragraph range: " + rangeText(visible),
      u"Stable visible style range: " + rangeText(stable),
      u"Scroll geometry: " + geometry,
      u"TextView font: " + fontReportDescription(surface.viewFont()),
      u"TextView textColor: " + (textColor ? colorReportDescription(*textColor) : std::u16string(u"nil")),
      u"Typing attributes font: " + fontReportDescription(fontAttribute(typing)),
      u"Typing attributes paragraph: " +
          (typingParagraph ? paragraphStyleReportDescription(*typingParagraph) : std::u16string(u"nil")),
      u"TextStorage length: " + decimal(storage.length()),
      u"",
      u"Coordinator",
  };
  for (std::u16string& line : stylingStateReportLines(c)) lines.push_back(std::move(line));
  lines.emplace_back(u"");
  lines.push_back(u"Bold regex search range: " + rangeText(boldRange));
  lines.push_back(u"Bold regex matches in report range: " + decimal(static_cast<int64_t>(boldMatches.size())));
  // An empty storage has no unit to read attributes from, and the clamped sample position 0 would
  // lie outside it, so both detail loops depend on this test.
  const bool inspectable = storage.length() > 0;
  if (!inspectable) {
    lines.emplace_back(u"TextStorage unavailable; font attributes could not be inspected.");
  } else {
    for (size_t k = 0; k < std::min(boldMatches.size(), kBoldMatchLines); ++k) {
      lines.push_back(boldMatchLine(k + 1, boldMatches[k], storage, text, active));
    }
  }
  // With 45 matches, 40 rows are followed by a note that 5 were omitted.
  if (boldMatches.size() > kBoldMatchLines) {
    lines.push_back(u"... " + decimal(static_cast<int64_t>(boldMatches.size() - kBoldMatchLines)) +
                    u" more bold matches omitted");
  }
  lines.emplace_back(u"");
  lines.push_back(u"Indented code lines in visible range: " + decimal(static_cast<int64_t>(codeLines.size())));
  if (inspectable) {
    for (size_t k = 0; k < std::min(codeLines.size(), kCodeLines); ++k) {
      lines.push_back(codeLineLine(k + 1, codeLines[k], storage, text));
    }
  }
  if (codeLines.size() > kCodeLines) {
    lines.push_back(u"... " + decimal(static_cast<int64_t>(codeLines.size() - kCodeLines)) +
                    u" more visible indented code lines omitted");
  }
  lines.emplace_back(u"");
  lines.emplace_back(
      u"Use this after reproducing the two-line **bold** failure. If a previous bold line says isBold=false here, the "
      u"style pass/range is wrong. If it says isBold=true but the screen is thin, something after styling is "
      u"stripping or overriding display attributes.");

  std::u16string report;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line feed goes before each row but the first, which leaves none at the end of the report.
    if (i > 0) report += u'\n';
    report += lines[i];
  }
  return report;
}

// Does nothing when the hook is missing or holds an empty function. The value is used only to
// reach the hook and is not captured, so it need not outlive this call.
void registerMarkdownStylingReportProvider(Coordinator& coordinator, const WrenloftTextEditor& value) {
  if (!value.registerMarkdownStylingReportProvider || !*value.registerMarkdownStylingReportProvider) return;
  // The coordinator must already be owned by a shared_ptr, otherwise this pointer is empty and the
  // provider can only answer "unavailable". Capturing a shared_ptr instead would keep the
  // coordinator alive for as long as the store keeps the provider.
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  (*value.registerMarkdownStylingReportProvider)([weak]() -> std::u16string {
    // The locked pointer keeps the coordinator alive until the report is finished. A coordinator
    // that is alive but has no surface gets the same "unavailable" answer.
    const std::shared_ptr<Coordinator> c = weak.lock();
    if (!c || !c->surface()) return std::u16string(kMarkdownStylingReportUnavailable);
    // The coordinator holds the latest editor value, so the report shows the settings in force.
    return markdownStylingReport(*c->surface(), *c, c->editorValue(),
                                 platform::timestampFrom(std::chrono::system_clock::now()));
  });
}

}  // namespace wrenloft
