#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/editor_font_choice.h"
#include "platform/core/clock.h"
#include "platform/fonts/font_catalog.h"
#include "platform/text/font_descriptor.h"
#include "platform/text/text_storage.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

class WrenloftStore;

// What one preset font costs the text system.
struct FontLatencyProbeRow {
  std::u16string title;
  std::string resolvedFontName;
  double resolveMS = 0;
  double measureMS = 0;
  double traitsMS = 0;
  double attributeBuildMS = 0;
  double layoutMS = 0;
  double deleteReflowMS = 0;
  double lineHeight = 0;
  double averageCharacterWidth = 0;
  double usedHeight = 0;

  bool operator==(const FontLatencyProbeRow&) const = default;
};

// Measures, off screen, what each preset editor font costs to resolve, measure, convert, lay
// out over the session's text and reflow after a large deletion, with the layout manager the
// editor uses. The editor's own font resolution is handed in, so the figures are those of the
// fonts the writer really gets. Main thread only (it needs a QGuiApplication).
class FontLatencyProbe {
 public:
  using ResolveFont = std::function<platform::FontDescriptor(const EditorFontChoice&, double pointSize)>;

  static constexpr std::int64_t kSampleLimit = 80'000;
  static constexpr double kMinimumLayoutWidth = 480;
  // Used when the document is blank: a heading, prose, styled runs and a list.
  static const std::u16string kFixedSample;

  FontLatencyProbe(ResolveFont resolveFont, const platform::Clock& clock);

  // The plain-text report for the session: the header, one row per preset, the extremes and a note.
  std::u16string report(const WrenloftStore& store) const;

  // The text probed: the current text, or the fixed sample when it is blank; a text longer than
  // the limit is cut to a window of the limit centred on the caret where it fits.
  static std::u16string makeProbeMarkdown(const std::u16string& text, std::int64_t selectionLocation);
  FontLatencyProbeRow measure(const EditorFontChoice& choice, const std::u16string& sample, double layoutWidth,
                              double pointSize) const;
  platform::FontDescriptor resolveFont(const EditorFontChoice& choice, double pointSize) const {
    return resolveFont_(choice, pointSize);
  }
  static platform::AttributedString makeAttributedSample(const std::u16string& sample,
                                                         const platform::FontDescriptor& font);
  // Lays the sample out, deletes the range deletionRange() names and lays it out again; returns
  // the range deleted.
  static platform::Range16 deleteAndReflow(const platform::AttributedString& sample, double layoutWidth);
  // The stretch removed from a text of `length` units: 400 units (all of a shorter text) below
  // 4,812 units, else a twelfth capped at 8,000, centred.
  static platform::Range16 deletionRange(std::int64_t length);
  // The PostScript name of the installed face that draws `font`.
  static std::string postScriptName(const platform::FontDescriptor& font);

 private:
  double now() const { return clock_.now(); }

  ResolveFont resolveFont_;
  const platform::Clock& clock_;
  platform::FontCatalog catalog_;
};

}  // namespace wrenloft
