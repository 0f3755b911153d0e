#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "platform/format/timestamp.h"
#include "platform/text/color.h"
#include "platform/text/font_descriptor.h"
#include "platform/text/paragraph_style.h"
#include "platform/unicode/range16.h"

// The Markdown styling report: a plain-text snapshot of what the live editor shows and why, for
// text that looks unstyled (a bold line drawn thin, a code line without its monospaced font).
namespace wrenloft {

// What the provider answers once the editor it was registered by is gone.
inline constexpr std::u16string_view kMarkdownStylingReportUnavailable =
    u"Wrenloft Markdown Styling Report\nLive editor unavailable.";

// The report, captured at `captured`: lines joined by line feeds, none at the end.
std::u16string markdownStylingReport(EditorTextSurface& surface, WrenloftTextEditor::Coordinator& coordinator,
                                     const WrenloftTextEditor& value, platform::Timestamp captured);

// The coordinator's part: 26 "label: value" lines, "nil" for what is missing.
std::vector<std::u16string> stylingStateReportLines(WrenloftTextEditor::Coordinator& coordinator);

// "<PostScript name> <size>pt [bold,italic,mono]" of the face the font is drawn with ("regular"
// without those traits); "nil" without a font.
std::u16string fontReportDescription(const std::optional<platform::FontDescriptor>& font);
// One line of components, the dark appearance's after the light one's when there is one.
std::u16string colorReportDescription(const platform::Color& color);
std::u16string paragraphStyleReportDescription(const platform::ParagraphStyle& style);
// The range's text in the whole text, its first 90 units and "..." when longer, line feeds and
// tabs written as "\n" and "\t", a surrogate left alone by the cut as U+FFFD.
std::u16string reportExcerpt(std::u16string_view text, platform::Range16 range);

// Registers the report with the store through the editor value's hook, when it has one. The
// provider holds the coordinator weakly and reads the views and the settings when asked.
void registerMarkdownStylingReportProvider(WrenloftTextEditor::Coordinator& coordinator,
                                           const WrenloftTextEditor& value);

}  // namespace wrenloft
