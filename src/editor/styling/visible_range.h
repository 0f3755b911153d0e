#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/scroll_geometry.h"
#include "platform/text/geometry.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

class EditorTextSurface;

// What the visible-range estimates read of the text view: the scroll geometry, the text, the
// layout manager's glyph query and the text container's origin. The editor's surface answers
// it; tests script it and count the glyph queries.
class VisibleTextView {
 public:
  virtual ~VisibleTextView() = default;
  // Null when the view is not in a scroll view.
  virtual const ScrollGeometrySource* scrollGeometry() const = 0;
  virtual const std::u16string& string() const = 0;
  // False when there is no layout manager or text container.
  virtual bool hasLayout() const = 0;
  // Characters on the laid-out lines meeting `rect`; empty where nothing is laid out.
  virtual platform::Range16 glyphRangeForBoundingRect(const platform::Rect& rect) = 0;
  virtual platform::Point textContainerOrigin() const = 0;
};

// The editor's text surface read through that interface.
class SurfaceVisibleTextView final : public VisibleTextView {
 public:
  explicit SurfaceVisibleTextView(EditorTextSurface& surface);
  ~SurfaceVisibleTextView() override;
  const ScrollGeometrySource* scrollGeometry() const override;
  const std::u16string& string() const override;
  bool hasLayout() const override { return true; }
  platform::Range16 glyphRangeForBoundingRect(const platform::Rect& rect) override;
  platform::Point textContainerOrigin() const override;

 private:
  EditorTextSurface& surface_;
  std::optional<ClipViewScrollGeometry> geometry_;
};

// From this length on, the estimates stand in for the layout near the top of the text.
inline constexpr int64_t kLargeDocumentLength = 200'000;
// The most units the estimated window covers before paragraph expansion.
inline constexpr int64_t kEstimatedWindowLength = 12'000;

// The scroll offset as a fraction of the greatest offset, clamped to 0...1. A visible top that
// is not a number counts as the top rather than reaching a location.
double scrollRatio(const ReliableScrollGeometry& geometry);

// A location inside [base, base + length) proportional to the scroll offset; 0 without geometry.
int64_t estimatedLocationAtScrollOffset(VisibleTextView& view, int64_t base, int64_t length);
// The same over the whole text; none without geometry or for an empty text. May equal the length.
std::optional<int64_t> estimatedTopVisibleLocation(VisibleTextView& view);
// The paragraphs on screen, widened by one screen above and below, within `limit`.
platform::Range16 visibleParagraphRange(VisibleTextView& view, platform::Range16 limit);
// For large documents a wider, size-dependent window around the visible paragraphs.
platform::Range16 stableVisibleStyleRange(VisibleTextView& view, platform::Range16 limit);

// The part of `range` inside a text of `length` units; none when that is empty.
std::optional<platform::Range16> nonEmptyPartInText(platform::Range16 range, int64_t length);
// The paragraph holding the location clamped into the text; (0, 0) for an empty text.
platform::Range16 paragraphRangeAtLocation(std::u16string_view text, int64_t location);
// The first 72 characters of the line at the location, trimmed, tabs as blanks; none when blank.
std::optional<std::u16string> lineSnippetAtLocation(int64_t location, std::u16string_view text);
platform::Range16 rangeTrimmingTrailingNewlines(platform::Range16 range, std::u16string_view text);

}  // namespace wrenloft
