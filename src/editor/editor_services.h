#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/wrenloft_text_editor.h"
#include "model/latency_records.h"
#include "platform/core/clock.h"
#include "platform/text/geometry.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

class EditorTextSurface;

// The scroll geometry the editor trusts: the visible rectangle and the greatest scroll offset.
struct ReliableScrollGeometry {
  platform::Rect visibleRect;
  double maxY = 0;
  bool clipSane = true;
  bool documentVisibleSane = true;
  std::u16string source;
};

// What the coordinator asks of the Markdown source styling. The styling library implements it
// over the coordinator's styling fields; the coordinator only says when.
class EditorStylingService {
 public:
  virtual ~EditorStylingService() = default;
  // Installs the style, temporary-feedback, idle-cleanup, lazy-repair and ambient-focus handlers
  // for the views and this render's editor value (each make and update pass).
  virtual void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) = 0;
  virtual void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<platform::Range16> range,
                                           LatencyStylePassScope scope, bool requiresBaseReset,
                                           bool isEditLocalTextChange, platform::Seconds delay) = 0;
  virtual void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) = 0;
  virtual void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, platform::Range16 range,
                                      std::u16string_view reason) = 0;
  virtual void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                                 platform::Range16 range, std::u16string_view reason) = 0;
  // The first whole-text pass of a new editor, synchronous so that the first frame is styled:
  // around the selection, at most `limit` units restyled per window. Returns the styled range.
  virtual std::optional<platform::Range16> runInitialStylePass(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                                                int64_t /*limit*/) {
    return std::nullopt;
  }
  // A throttled refresh of the ambient-focus overlay over the visible paragraphs, for the scroll
  // events the editor publishes.
  virtual void scheduleAmbientScrollOverlayRefresh(WrenloftTextEditor::Coordinator&) {}
  // What to restyle at once when only the search highlights changed; none when nothing is worth it.
  virtual std::optional<platform::Range16> immediateRestyleRange(
      WrenloftTextEditor::Coordinator&, EditorTextSurface&, const std::vector<platform::Range16>& /*previousSearch*/,
      std::optional<platform::Range16> /*previousActive*/, platform::Range16 /*selection*/) {
    return std::nullopt;
  }
  // The synchronous restyle of the visible paragraphs after the look of the text changed; the
  // caller keeps the reading position around it.
  virtual void restyleAfterSignatureChange(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                           platform::Range16 /*selection*/) {}
};

// What the coordinator asks of the scroll and selection restoration.
class EditorScrollService {
 public:
  virtual ~EditorScrollService() = default;
  // Installs the caret-anchor capture and viewport-resize handlers (each make and update pass).
  virtual void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) = 0;
  virtual bool isLaunchRestoreActive(const WrenloftTextEditor::Coordinator&, platform::Seconds now) const = 0;
  virtual std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface&) = 0;
  virtual void scheduleScrollSettled(WrenloftTextEditor::Coordinator&, platform::Seconds delay) = 0;
  // Keeps a large text scrolled to its end while the writer types at the end.
  virtual void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator&, EditorTextSurface&) = 0;
  // Applies, defers or refuses the pending selection; true when one was present.
  virtual bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                             const WrenloftTextEditor&) = 0;

  // Scrolls a new editor to the stored fraction of its document, unless the launch restore or a
  // resize owns the position.
  virtual void restoreScrollPositionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&, double /*fraction*/) {}
  // The reading position: the caret's line when `preferCaret` and the caret is in view, else
  // the first visible line; none without usable geometry.
  virtual std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator&,
                                                                              EditorTextSurface&, bool /*preferCaret*/) {
    return std::nullopt;
  }
  // Whether a resize may move the scroll position now; a refusal is recorded by the owner.
  virtual bool canWriteResizeScroll(WrenloftTextEditor::Coordinator&, std::u16string_view /*caller*/) { return true; }
  // Puts `anchor` back after a width change. The layout step asks twice, on the next turn
  // (`delay` 0) and 0.08 s later (`delay` 0.08); a restore whose `generation` is no longer the
  // coordinator's `resizeRestoreGeneration` was superseded and does nothing.
  // Whether work from the visible part of the text may trust the scroll geometry now (`caller`
  // names the asker in the refusal report). Until the scroll library answers: a view inside a
  // clip view, not held by the launch restore.
  virtual bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                                        std::u16string_view caller);
  // Runs `restyle` and keeps what the writer sees in place (the caret's height with
  // `caretAnchoring`, else the top or the distance from the end), moving the view only when
  // `owner` ("idle", "settings") may write the scroll position. Until the scroll library does:
  // just runs it.
  virtual void preserveVisiblePosition(WrenloftTextEditor::Coordinator&, EditorTextSurface&, bool /*caretAnchoring*/,
                                       std::u16string_view /*owner*/, std::u16string_view /*caller*/,
                                       const std::function<void()>& restyle) {
    restyle();
  }
  virtual void performLayoutResizeAnchorRestore(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                                int64_t /*generation*/, const WrenloftTextEditor::ScrollAnchor& /*anchor*/,
                                                std::u16string_view /*reason*/, bool /*isSelectionAnchor*/,
                                                platform::Seconds /*delay*/) {}
};

// The services until the styling and scroll libraries provide theirs: every request is
// dropped, every question answered "no".
class NoEditorStyling final : public EditorStylingService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<platform::Range16>,
                                   LatencyStylePassScope, bool, bool, platform::Seconds) override {}
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) override {}
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, platform::Range16, std::u16string_view) override {}
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16,
                                         std::u16string_view) override {}
};

class NoEditorScroll final : public EditorScrollService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  bool isLaunchRestoreActive(const WrenloftTextEditor::Coordinator&, platform::Seconds) const override { return false; }
  std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface&) override { return std::nullopt; }
  void scheduleScrollSettled(WrenloftTextEditor::Coordinator&, platform::Seconds) override {}
  void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator&, EditorTextSurface&) override {}
  bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                     const WrenloftTextEditor&) override {
    return false;
  }
};

}  // namespace wrenloft
