/*
 * Declares the editor's scrolling operations as overrides of one service interface, which is how
 * the launch verification reaches the visible-range reader through the coordinator. The calls fall
 * into two groups: questions about ownership, geometry and the visible text, and operations that
 * move the view or schedule work which may. The launch code shows the order to keep: ownership is
 * begun, the write gate is asked before the clip view is touched, and ownership is ended on
 * completion.
 */
#pragma once

#include "editor/editor_services.h"

// The scroll service the editor host is built with: owner gates, geometry trust, the launch
// restore's lifecycle, the visible-character reader, position keeping around restyles,
// the launch selection restore with its geometry passes and completion, the stored-fraction
// restore, the bottom typing anchor, the clip view's scroll events and the resize restores.
namespace wrenloft {

// Declares no fields of its own. The launch restore's flags, deadlines and generation live on the
// coordinator, so a new piece of scroll state that must outlast a call belongs there, too.
class EditorScroll : public EditorScrollService {
 public:
  // Observes the clip view's bounds and installs the resize restore and caret-anchor handlers.
  void installHandlers(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                       const WrenloftTextEditor& value) override;
  // Not a plain query: the free function of this name completes a restore that has outlived its
  // expiry while answering, which also ends launch ownership and reveals the window.
  bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator& c, platform::Seconds now) override;
  void configureLaunchRestore(WrenloftTextEditor::Coordinator& c, const std::u16string& source,
                              const std::optional<platform::Range16>& selection, double scrollFraction) override;
  // The result may be empty, and a filled one still carries separate sanity flags for the clip
  // rectangle and the document-visible rectangle, so callers have to test the one they use.
  std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface& surface) override;
  void scheduleScrollSettled(WrenloftTextEditor::Coordinator& c, platform::Seconds delay) override;
  void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator& c,
                                                   EditorTextSurface& surface) override;
  bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                     const WrenloftTextEditor& value) override;
  void restoreScrollPositionIfNeeded(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                     double fraction) override;

  // A false answer means the caller must leave the position alone; the launch caret scroll returns
  // before reading the clip view in that case.
  bool canWriteScroll(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view caller) override;
  bool canPublishScroll(WrenloftTextEditor::Coordinator& c, std::u16string_view caller) override;
  // Pairs with endScrollOwnership for the same owner. The launch begins in configureLaunchRestore
  // and ends in whichever completion runs, normal or by time-out.
  void beginScrollOwnership(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view reason) override;
  void endScrollOwnership(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view reason) override;
  // Asking can change state: the free function of this name first tries to release a completed
  // launch, and only then judges the geometry.
  bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator& c, std::u16string_view caller,
                                EditorTextSurface* surface) override;
  // The reading's range description may be missing; the launch verification then falls back to an
  // empty range at 0.
  VisibleRangeReading visibleCharacterRange(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                            bool allowActiveScrollEstimate) override;
  void preserveVisiblePosition(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface, bool anchorCaret,
                               ScrollOwner owner, std::u16string_view caller,
                               const std::function<void()>& restyle) override;
  bool canWriteResizeScroll(WrenloftTextEditor::Coordinator& c, std::u16string_view caller) override;
  double estimatedLineHeight(const WrenloftTextEditor& value, std::u16string_view text, int64_t location,
                             int64_t length, double width) override;
  std::optional<double> selectedLineRect(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                         double contentHeight) override;

  // ---- Reading positions across reflows ----
  std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator& c,
                                                                      EditorTextSurface& surface,
                                                                      bool atSelection) override;
  std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator& c,
                                                                      EditorTextSurface& surface, bool atSelection,
                                                                      bool allowEstimate) override;
  void performLayoutResizeAnchorRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                        int64_t generation, const WrenloftTextEditor::ScrollAnchor& anchor,
                                        std::u16string_view reason, bool isSelectionAnchor,
                                        platform::Seconds delay) override;
};

}  // namespace wrenloft
