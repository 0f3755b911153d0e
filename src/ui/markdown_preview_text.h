#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fonts/font_metrics.h"
#include "platform/markdown/markdown_theme.h"
#include "platform/text/font_descriptor.h"

namespace wrenloft {

// What the Markdown preview shows for a text, and how: the size gates, the opening excerpt, the
// normalised source and the theme. Pure functions, so the pane's rules test without widgets.

enum class MarkdownPreviewLayout { editorMatched, legacy };

// Counted in UTF-16 units, except the excerpt, which counts characters.
inline constexpr std::size_t kPreviewPauseLength = 1'000'000;
inline constexpr std::size_t kPreviewBannerLength = 500'000;
inline constexpr std::size_t kPreviewExcerptLength = 150'000;

inline constexpr std::u16string_view kPreviewPlaceholder = u"# Wrenloft\n\nStart writing Markdown on the left.";
inline constexpr std::u16string_view kPreviewExcerptEnding =
    u"\n\n---\n\nPreview excerpt shown for performance. Export still uses the full document.";
inline constexpr std::u16string_view kPreviewPausedTitle = u"Preview paused for this document";
inline constexpr std::u16string_view kPreviewPausedExplanation =
    u"Preview paused for this large document to keep typing fast. Export still works normally.";
inline constexpr std::u16string_view kPreviewRenderExcerptButton = u"Render Opening Preview";
inline constexpr std::u16string_view kPreviewExcerptNotice = u"Showing a preview excerpt for this large document.";
inline constexpr std::u16string_view kPreviewLargeNotice = u"Large preview may render more slowly.";

// Indented lines become fenced code, heading marks get their blank, and a blank text becomes the
// placeholder. Lines are cut at every newline character on its own, so CR LF leaves an empty
// line between its halves; every indented line counts, also one inside a fence or a list item.
std::u16string normalizedPreviewMarkdown(std::u16string_view source);

// True when the preview waits for the writer instead of rendering.
bool isPreviewPaused(std::size_t length, bool rendersLargePreviewExcerpt);
// The notice above the rendered text, if the text is long enough to carry one.
std::u16string_view previewNotice(std::size_t length, bool rendersLargePreviewExcerpt);
// The text to render: the opening excerpt (in characters) with its ending when asked for and the
// text is over the pause length; the whole text otherwise.
std::u16string previewSourceText(std::u16string_view markdown, bool rendersLargePreviewExcerpt);

// The numbers the preview theme is made of (points).
struct PreviewThemeValues {
  double baseSize = 0;        // S
  double lineSpacingFactor = 0;  // R
  double paragraphGap = 0;    // G (editor-matched layout only)
  double a = 0, b = 0, c = 0, h = 0;  // legacy margins
  bool operator==(const PreviewThemeValues&) const = default;
};
PreviewThemeValues previewThemeValues(MarkdownPreviewLayout layout, double fontSize, double lineSpacing,
                                      const platform::FontMetrics& metrics);

// The preview's theme over the built-in one: `font` is the editor font resolved at the base size.
platform::MarkdownTheme previewTheme(MarkdownPreviewLayout layout, const PreviewThemeValues& values,
                                     const platform::FontDescriptor& font);

}  // namespace wrenloft
