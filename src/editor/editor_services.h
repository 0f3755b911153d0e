#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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
  // Cheap Markdown cues over the lines of a long text, applied before it returns. For the
  // reasons "launchVisible", "scroll", "postLaunchScroll" and "scrollSettled" `range` is the
  // visible range as read (empty: none was read); for the others it is where the edit or the
  // selection happened.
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
  // One-off work the first edit would otherwise pay, run on the queue's turn after an editor's
  // first paint.
  virtual void prepareForTyping() {}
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
  // One style pass over `range` that repaints the find highlights it resets and puts `selection`
  // back: the paragraph of a selection the store asked the editor to show.
  virtual void runStylePass(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16 /*selection*/,
                            platform::Range16 /*range*/, LatencyStylePassScope, bool /*baseReset*/,
                            int64_t /*limit*/) {}
};

// The characters on screen as one reading: the range as "start-end" (exclusive end), the first
// visible character and its line. All three are absent together when nothing can be read.
struct VisibleRangeReading {
  std::optional<std::u16string> rangeDescription;
  std::optional<int64_t> characterLocation;
  std::optional<std::u16string> anchorText;
  bool operator==(const VisibleRangeReading&) const = default;
};

// What the coordinator asks of the scroll and selection restoration.
class EditorScrollService {
 public:
  using ScrollOwner = WrenloftTextEditor::ScrollOwner;
  virtual ~EditorScrollService() = default;
  // Installs the caret-anchor capture and viewport-resize handlers (each make and update pass).
  virtual void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) = 0;
  // Whether the launch restore is still in progress; asking may complete an overdue one.
  virtual bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator&, platform::Seconds now) = 0;
  // Takes the editor value's launch-restore source, saved selection and scroll fraction on the
  // first call (every make and update pass calls it; later calls change nothing).
  virtual void configureLaunchRestore(WrenloftTextEditor::Coordinator& c, const std::u16string& source,
                                      const std::optional<platform::Range16>& selection, double scrollFraction);

  // ---- The gates every scroll writer, scroll reporter and visible-range user asks first ----
  virtual bool canWriteScroll(WrenloftTextEditor::Coordinator&, ScrollOwner, std::u16string_view /*caller*/) {
    return true;
  }
  virtual bool canPublishScroll(WrenloftTextEditor::Coordinator&, std::u16string_view /*caller*/) { return true; }
  virtual void beginScrollOwnership(WrenloftTextEditor::Coordinator&, ScrollOwner, std::u16string_view /*reason*/) {}
  virtual void endScrollOwnership(WrenloftTextEditor::Coordinator&, ScrollOwner, std::u16string_view /*reason*/) {}
  // Whether the visible geometry may be acted on now (sane, and not held by the launch restore);
  // `caller` names the asker in a refusal report. Without the scroll library: a view inside a
  // clip view, not held by the launch restore.
  virtual bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator& coordinator, std::u16string_view caller,
                                        EditorTextSurface* surface);
  // The one reading of the characters on screen; while a large text is actively scrolled a
  // reading that allows it is estimated without layout.
  virtual VisibleRangeReading visibleCharacterRange(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                                    bool /*allowActiveScrollEstimate*/) {
    return {};
  }
  // Runs `restyle` and scrolls so that the caret (or the top, or the distance from the end)
  // stays where the reader saw it, as `owner` may.
  virtual void preserveVisiblePosition(WrenloftTextEditor::Coordinator&, EditorTextSurface&, bool /*anchorCaret*/,
                                       ScrollOwner, std::u16string_view /*caller*/,
                                       const std::function<void()>& restyle) {
    restyle();
  }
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
  // The reading position: the caret's character when `atSelection` (never the top instead), else
  // the first visible one; none without usable geometry. A long text's top may be estimated.
  virtual std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator&,
                                                                              EditorTextSurface&, bool /*atSelection*/) {
    return std::nullopt;
  }
  // The same with the estimate a long text allows for the top stated: without it the anchor
  // always comes from the layout. Services without an estimate answer as above.
  virtual std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator& c,
                                                                              EditorTextSurface& surface,
                                                                              bool atSelection, bool /*allowEstimate*/) {
    return captureScrollAnchor(c, surface, atSelection);
  }
  // The height `length` units of `text` from `location` take laid out at `width` in the value's
  // font, estimated without the layout; 0 when there is no estimate. Sizing never makes a
  // document shorter than the estimate of its whole text.
  virtual double estimatedLineHeight(const WrenloftTextEditor&, std::u16string_view /*text*/, int64_t /*location*/,
                                     int64_t /*length*/, double /*width*/) {
    return 0;
  }
  // How tall the document must be for the caret's line to get its room below (55 % of a
  // viewport, the line and a margin); none when no caret line can be measured.
  virtual std::optional<double> selectedLineRect(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                                 double /*contentHeight*/) {
    return std::nullopt;
  }
  // Whether a resize may move the scroll position now; a refusal is recorded by the owner.
  virtual bool canWriteResizeScroll(WrenloftTextEditor::Coordinator&, std::u16string_view /*caller*/) { return true; }
  // Puts `anchor` back after a width change. The layout step asks twice, on the next turn
  // (`delay` 0) and 0.08 s later (`delay` 0.08); a restore whose `generation` is no longer the
  // coordinator's `resizeRestoreGeneration` was superseded and does nothing.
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
  bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator&, platform::Seconds) override { return false; }
  std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface&) override { return std::nullopt; }
  void scheduleScrollSettled(WrenloftTextEditor::Coordinator&, platform::Seconds) override {}
  void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator&, EditorTextSurface&) override {}
  bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                     const WrenloftTextEditor&) override {
    return false;
  }
};

}  // namespace wrenloft
