/*
 * Turns what a scroll view reports into two kinds of record. The reliable one is built whenever
 * there is a document view and marks through flags and a source name which rectangle it could use;
 * the authority one is refused outright if any figure is unusable. Both derive the furthest scroll
 * position as document height less viewport height, never below 0.
 */
#include "editor/scroll_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace wrenloft {
namespace {

constexpr double kClipTolerance = 1;
constexpr double kDocumentVisibleMinimumTolerance = 64;
constexpr double kDocumentVisibleToleranceRatio = 0.12;

}  // namespace

bool isSaneScrollRect(const platform::Rect& rect, double tolerance, double maxY) {
  const double top = rect.minY();
  const double height = rect.height();
  // The top may sit 1 point above the document; a NaN in the rectangle or the limit makes the test
  // false.
  return std::isfinite(top) && std::isfinite(height) && height > 0 && top >= -1 && top <= maxY + tolerance;
}

std::optional<ReliableScrollGeometry> makeReliableScrollGeometry(const ScrollGeometrySource& source) {
  if (!source.hasDocumentView()) return std::nullopt;
  const platform::Rect clip = source.clipBounds();
  const platform::Rect docVisible = source.documentVisibleRect();
  // The taller rectangle is used, and at least 1 point, so a collapsed one does not inflate the
  // scroll range.
  const double viewportHeight = std::max(1.0, std::max(clip.height(), docVisible.height()));
  double maxY = source.documentHeight() - viewportHeight;
  // Written as a negated comparison so that NaN becomes 0 as well as a negative value.
  if (!(maxY > 0)) maxY = 0;
  ReliableScrollGeometry geometry;
  geometry.maxY = maxY;
  geometry.clipSane = isSaneScrollRect(clip, kClipTolerance, maxY);
  // The tolerance is 12 % of the viewport but at least 64: a viewport of 800 allows 96, one of 400
  // would give 48 and gets 64.
  geometry.documentVisibleSane = isSaneScrollRect(
      docVisible, std::max(viewportHeight * kDocumentVisibleToleranceRatio, kDocumentVisibleMinimumTolerance), maxY);
  if (geometry.documentVisibleSane) {
    geometry.visibleRect = docVisible;
    geometry.source = u"documentVisible";
  } else {
    // The clip rectangle is handed on even when it failed its check, so callers must look at the
    // flags or at the source "invalid".
    geometry.visibleRect = clip;
    geometry.source = geometry.clipSane ? u"clipBounds" : u"invalid";
  }
  return geometry;
}

std::optional<ScrollAuthorityGeometry> makeScrollAuthorityGeometry(const ScrollGeometrySource& source) {
  if (!source.hasDocumentView()) return std::nullopt;
  const platform::Rect clip = source.clipBounds();
  const double documentHeight = source.documentHeight();
  const double viewportHeight = clip.height();
  if (!std::isfinite(clip.minY()) || !std::isfinite(documentHeight) || !std::isfinite(viewportHeight)) {
    return std::nullopt;
  }
  if (!(documentHeight > 0) || !(viewportHeight > 0)) return std::nullopt;
  double maxY = documentHeight - viewportHeight;
  if (!(maxY > 0)) maxY = 0;
  if (!std::isfinite(maxY)) return std::nullopt;
  // An outlying top is refused, not clamped: with a document of 1000 and a viewport of 400, tops
  // from -1 to 601 pass.
  if (clip.minY() < -1 || clip.minY() > maxY + kClipTolerance) return std::nullopt;
  return ScrollAuthorityGeometry{clip, maxY, documentHeight, viewportHeight};
}

std::u16string scrollGeometryDescription(const ReliableScrollGeometry& geometry) {
  char numbers[160];
  // The output is cut to the buffer if huge values make it longer, and still ends in a null, so
  // the loop below stops.
  std::snprintf(numbers, sizeof numbers, " visibleY=%.1f visibleH=%.1f maxY=%.1f", geometry.visibleRect.minY(),
                geometry.visibleRect.height(), geometry.maxY);
  std::u16string text = u"scrollGeometry source=" + geometry.source;
  text += geometry.clipSane ? u" clipSane=true" : u" clipSane=false";
  text += geometry.documentVisibleSane ? u" documentVisibleSane=true" : u" documentVisibleSane=false";
  for (const char* c = numbers; *c; ++c) text += static_cast<char16_t>(*c);
  return text;
}

}  // namespace wrenloft
