/*
 * Works out what the Markdown preview shows for a text and in what style, from arguments alone and
 * without state kept between calls. One path handles the text: the length gates decide on pausing
 * and on a notice, an excerpt can be cut, and the source is rewritten line by line into the form
 * the renderer gets. The other path handles the look: previewThemeValues turns font and spacing
 * settings into numbers, and previewTheme places those numbers in a theme. Both theme steps must
 * be given the same layout, since each layout fills in margins that the other leaves at zero.
 */
#include "ui/markdown_preview_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exports/export_preparation.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"

namespace wrenloft {

namespace {

// An empty text counts as blank too, because all_of holds for an empty range.
bool isBlankText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return platform::isWhitespaceOrNewline(c); });
}

}  // namespace

// Indented lines gather in pending until an unindented line or the end of the text flushes them to
// the output as one block.
std::u16string normalizedPreviewMarkdown(std::u16string_view source) {
  if (isBlankText(source)) return std::u16string(kPreviewPlaceholder);
  std::vector<std::u16string> output;
  std::vector<std::u16string> pending;
  auto take = [&](std::u16string_view line) {
    // Just one level of indentation is removed, so a line with six leading spaces keeps two. An
    // empty line has no indentation and takes the last branch, which ends the block.
    if (line.starts_with(u'\t')) {
      pending.emplace_back(line.substr(1));
    } else if (line.starts_with(u"    ")) {
      pending.emplace_back(line.substr(4));
    } else {
      // The waiting block has to go out before this line, or the code would land after the text
      // that follows it.
      flushIndentedCodeBlock(pending, output);
      output.push_back(normalizeHeadingMarkerSpacing(line));
    }
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (platform::isNewline(source[i])) {
      take(source.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last line has no newline to trigger it. A text ending in a newline gives an empty last
  // line here, so the join below restores that newline.
  take(source.substr(start));
  // Without this flush, indented lines at the very end of the text would be lost.
  flushIndentedCodeBlock(pending, output);
  std::u16string result;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (i > 0) result += u'\n';
    result += output[i];
  }
  return result;
}

// The limit itself still renders: 1,000,000 units are shown, 1,000,001 pause until the excerpt is
// chosen.
bool isPreviewPaused(std::size_t length, bool rendersLargePreviewExcerpt) {
  return length > kPreviewPauseLength && !rendersLargePreviewExcerpt;
}

std::u16string_view previewNotice(std::size_t length, bool rendersLargePreviewExcerpt) {
  if (length <= kPreviewBannerLength) return {};
  return rendersLargePreviewExcerpt ? kPreviewExcerptNotice : kPreviewLargeNotice;
}

std::u16string previewSourceText(std::u16string_view markdown, bool rendersLargePreviewExcerpt) {
  if (!rendersLargePreviewExcerpt || markdown.size() <= kPreviewPauseLength) return std::u16string(markdown);
  std::size_t characters = 0;
  // Stays at the full size when the text runs out before the character limit, which long grapheme
  // clusters make possible.
  std::size_t end = markdown.size();
  // The walk stops on character 150,001 and cuts where it starts, so a surrogate pair or a
  // combining sequence is never split.
  platform::forEachGrapheme(markdown, [&](platform::Range16 range) {
    if (characters == kPreviewExcerptLength) {
      end = static_cast<std::size_t>(range.location);
      return false;
    }
    ++characters;
    return true;
  });
  std::u16string excerpt(markdown.substr(0, end));
  excerpt += kPreviewExcerptEnding;
  return excerpt;
}

PreviewThemeValues previewThemeValues(MarkdownPreviewLayout layout, double fontSize, double lineSpacing,
                                      const platform::FontMetrics& metrics) {
  PreviewThemeValues values;
  const bool legacy = layout == MarkdownPreviewLayout::legacy;
  // The lower bound also keeps the division below away from zero.
  values.baseSize = std::clamp(legacy ? fontSize - 1 : fontSize, 12.0, 72.0);
  const double l = lineSpacing;
  values.lineSpacingFactor = l / values.baseSize;
  if (legacy) {
    // With size 18 and spacing 5, the base is 17 and 5 / 17 = 0.29 is cut to 0.22; a is 1.25, b
    // 3.25, c rises from 4.5 to 5 and h from 6.25 to 8.
    values.lineSpacingFactor = std::clamp(values.lineSpacingFactor, 0.04, 0.22);
    values.a = std::clamp(0.25 * l, 1.0, 4.0);
    values.b = std::clamp(0.65 * l, 3.0, 8.0);
    values.c = std::clamp(0.9 * l, 5.0, 10.0);
    values.h = std::clamp(1.25 * l, 8.0, 14.0);
  } else {
    // The descender is subtracted, so a negative one adds height: spacing 5, ascender 17,
    // descender -4 and leading 0 give 26 + 12 = 38.
    values.paragraphGap = std::ceil(l + metrics.ascender - metrics.descender + metrics.leading) + 12;
  }
  return values;
}

platform::MarkdownTheme previewTheme(MarkdownPreviewLayout layout, const PreviewThemeValues& v,
                                     const platform::FontDescriptor& font) {
  using platform::MarkdownBlockStyle;
  // Whatever is not set below keeps its built-in value.
  platform::MarkdownTheme theme = platform::MarkdownTheme::builtIn();
  const bool legacy = layout == MarkdownPreviewLayout::legacy;
  theme.baseFont = font;
  theme.baseFont.pixelSize = v.baseSize;
  theme.text = platform::ThemeColors::editorInk();
  theme.hairline = platform::ThemeColors::hairline();
  theme.inlineCodeFactor = 0.86;
  theme.inlineCodeBackground = false;
  // Legacy spacing follows each block's own size; editor-matched spacing is the editor's own
  // points between lines, whatever the block's size.
  const double r = v.lineSpacingFactor;
  const bool fromBase = !legacy;
  const double g = v.paragraphGap;
  auto block = [&](double top, double bottom) { return MarkdownBlockStyle{r, fromBase, top, bottom}; };
  theme.paragraph = block(0, legacy ? v.b : g);
  theme.headings[0] = block(0, legacy ? v.h : g);
  theme.headings[1] = block(legacy ? v.h : g, legacy ? v.c : g);
  theme.headings[2] = block(legacy ? v.c : g, legacy ? v.b : g);
  const double scales[3] = {1.42, 1.24, 1.12};
  // Runs after the heading blocks are assigned, since those assignments replace the whole style
  // along with its size and weight.
  for (int i = 0; i < 3; ++i) {
    theme.headings[i].sizeFactor = scales[i];
    theme.headings[i].weight = 600;
  }
  theme.listItem.topMargin = 0;
  theme.listItem.bottomMargin = legacy ? v.a : 12;
  theme.thematicBreak.topMargin = legacy ? v.h : g;
  theme.thematicBreak.bottomMargin = legacy ? v.h : g;
  theme.blockQuote.topMargin = legacy ? v.b : g;
  theme.blockQuote.bottomMargin = legacy ? v.b : g;
  theme.blockQuote.secondaryForeground = true;
  theme.quoteBar = platform::Color::dynamic({0.1, 0.1, 0.1, 0.62 * 0.45}, {0.88, 0.88, 0.88, 0.62 * 0.45});
  theme.quoteInset = 14;
  theme.codeBlock = MarkdownBlockStyle{0.18, false, legacy ? v.b : 12, legacy ? v.c : 12, 0.9};
  theme.codeBlockBackground = false;
  if (legacy) {
    theme.codeInsetLeading = theme.codeInsetTop = theme.codeInsetTrailing = theme.codeInsetBottom = 14;
  } else {
    // Has to follow the assignment of the whole code block style above, which would reset it.
    theme.codeBlock.secondaryForeground = true;
    theme.codeInsetLeading = 18;
    theme.codeInsetTop = theme.codeInsetBottom = 4;
    theme.codeInsetTrailing = 0;
  }
  return theme;
}

}  // namespace wrenloft
