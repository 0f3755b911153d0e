/*
 * Turns one reading of the store into a layout for the writer surface. The reading is taken once
 * as a plain struct, and the other functions work from their arguments alone, so equal inputs and
 * row width give an equal plan. The left column is sized first, because the browser gets what it
 * and the editor's reserve leave over.
 */
#include "ui/writer_surface_layout.h"

#include <algorithm>
#include <cmath>

#include "store/wrenloft_store.h"

namespace wrenloft {

namespace {
constexpr double kMinimumSideWidth = 280;
constexpr double kMaximumBrowserWidth = 900;
// The editor keeps at least this much beside a side column while the browser is shown.
constexpr double kEditorReserve = 250;
constexpr double kBrowserGap = 12;
}  // namespace

SurfaceInputs SurfaceInputs::read(const WrenloftStore& store) {
  SurfaceInputs in;
  in.isInterfaceHidden = store.isInterfaceHidden.get();
  in.isPlainEditorMode = store.isPlainEditorMode.get();
  in.hasOutlineReference = store.outlineReference.get().has_value();
  in.isShowingNotes = store.isShowingNotes.get();
  in.isShowingWeb = store.isShowingWeb.get();
  in.isShowingAnyWritingReviewPane = store.isShowingAnyWritingReviewPane();
  in.isShowingPreview = store.isShowingPreview.get();
  in.isZenModeEnabled = store.isZenModeEnabled.get();
  in.hasHandoffPrompt = store.pendingHandoffPrompt.get().has_value();
  in.outlineReferencePaneWidth = store.outlineReferencePaneWidth.get();
  in.notesPaneWidth = store.notesPaneWidth.get();
  in.webPaneWidth = store.webPaneWidth.get();
  in.writingReviewPaneWidth = store.writingReviewPaneWidth.get();
  return in;
}

double leftColumnWidth(double stored, bool isShowingWeb, double rowWidth) {
  if (!isShowingWeb) return stored;
  // The 280 floor wins over the editor's reserve. With the browser shown, a stored 500 in a row of
  // 1000 becomes 470 (1000 − 280 − 250); in a row of 700 the bound would be 170, so 280 holds.
  return std::min(stored, std::max(kMinimumSideWidth, rowWidth - kMinimumSideWidth - kEditorReserve));
}

double browserColumnWidth(const SurfaceInputs& in, double rowWidth) {
  double left = 0;
  if (in.hasOutlineReference) {
    left = leftColumnWidth(in.outlineReferencePaneWidth, in.isShowingWeb, rowWidth);
  } else if (in.isShowingNotes) {
    left = leftColumnWidth(in.notesPaneWidth, in.isShowingWeb, rowWidth);
  }
  // With notes at 360 and the browser at 420 in a row of 1000, 378 is left (1000 − 360 − 250 − 12)
  // and the browser takes that.
  return std::min(in.webPaneWidth, std::max(kMinimumSideWidth, rowWidth - left - kEditorReserve - kBrowserGap));
}

SurfacePlan planSurface(const SurfaceInputs& in, double rowWidth) {
  SurfacePlan plan;
  const bool sides = !in.isInterfaceHidden && !in.isPlainEditorMode;
  if (sides && in.hasOutlineReference) {
    plan.left = LeftColumn::outlineReference;
    plan.leftWidth = leftColumnWidth(in.outlineReferencePaneWidth, in.isShowingWeb, rowWidth);
  } else if (sides && in.isShowingNotes) {
    plan.left = LeftColumn::notes;
    plan.leftWidth = leftColumnWidth(in.notesPaneWidth, in.isShowingWeb, rowWidth);
  }
  if (sides && in.isShowingWeb) {
    plan.right = RightColumn::browser;
    plan.rightWidth = browserColumnWidth(in, rowWidth);
  } else if (sides && in.isShowingAnyWritingReviewPane) {
    plan.right = RightColumn::writingReview;
    plan.rightWidth = in.writingReviewPaneWidth;
  } else if (sides && in.isShowingPreview) {
    // The width stays 0 because the plan fixes none for the preview.
    plan.right = RightColumn::preview;
  }
  plan.showsBottomBar = !in.isInterfaceHidden;
  plan.showsBanner = in.hasHandoffPrompt && !in.isInterfaceHidden;
  plan.showsZenStatus = in.isZenModeEnabled;
  return plan;
}

std::optional<double> browserWidthToStore(double proposed) {
  // Must come before the clamp, which would pass NaN through and turn infinity into 900.
  if (!std::isfinite(proposed)) return std::nullopt;
  return std::clamp(proposed, kMinimumSideWidth, kMaximumBrowserWidth);
}

TextColumn textColumnIn(double columnWidth, double lineWidth, bool usesFullWidth, double horizontalPadding) {
  const double padding = std::max(0.0, horizontalPadding);
  const double room = std::max(0.0, columnWidth - 2 * padding);
  // A line width of zero or less gives an empty column, not the full width. For a column of 800,
  // padding 20 and line width 600, the room is 760, the width 600 and x 100.
  const double width = usesFullWidth ? room : std::min(room, std::max(0.0, lineWidth));
  return {(columnWidth - width) / 2, width};
}

}  // namespace wrenloft
