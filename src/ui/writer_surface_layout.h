#pragma once

#include <optional>

namespace wrenloft {

class WrenloftStore;

// What occupies the column left of the editor: at most one, the outline reference first.
enum class LeftColumn { none, outlineReference, notes };
// What occupies the column right of the editor: the browser before the writing review before
// the preview.
enum class RightColumn { none, browser, writingReview, preview };

// The store values the writer surface lays itself out from.
struct SurfaceInputs {
  bool isInterfaceHidden = false;
  bool isPlainEditorMode = false;
  bool hasOutlineReference = false;
  bool isShowingNotes = false;
  bool isShowingWeb = false;
  bool isShowingAnyWritingReviewPane = false;
  bool isShowingPreview = false;
  bool isZenModeEnabled = false;
  bool hasHandoffPrompt = false;
  double outlineReferencePaneWidth = 360;
  double notesPaneWidth = 360;
  double webPaneWidth = 420;
  double writingReviewPaneWidth = 360;

  // Reads them (each an observed read).
  static SurfaceInputs read(const WrenloftStore& store);
};

// Which panes the surface shows and how wide the fixed ones are, for a pane row W points wide.
struct SurfacePlan {
  LeftColumn left = LeftColumn::none;
  RightColumn right = RightColumn::none;
  // The left column's width (0 without one); the browser's, the review's (0 without).
  double leftWidth = 0;
  double rightWidth = 0;
  bool showsBottomBar = true;
  bool showsBanner = false;
  bool showsZenStatus = false;
};

SurfacePlan planSurface(const SurfaceInputs& in, double rowWidth);

// The left column as the browser sees it: the rule applied to the stored width, ignoring the
// hidden interface and plain mode. W − 280 − 250 bounds it only while the browser is shown.
double leftColumnWidth(double stored, bool isShowingWeb, double rowWidth);
double browserColumnWidth(const SurfaceInputs& in, double rowWidth);

// The handle strips beside the side columns.
inline constexpr double kResizeHandleWidth = 8;
// The system divider before the preview.
inline constexpr double kDividerWidth = 1;

// The browser width the surface's own setter stores for `proposed`: none for a value that is not
// finite (the width stays); otherwise clamped to 280...900.
std::optional<double> browserWidthToStore(double proposed);

// The text column inside an editor column: at most the line width (none: the full width) less
// nothing, with the padding on both sides outside it; centred. Never negative.
struct TextColumn {
  double x = 0;
  double width = 0;
};
TextColumn textColumnIn(double columnWidth, double lineWidth, bool usesFullWidth, double horizontalPadding);

}  // namespace wrenloft
