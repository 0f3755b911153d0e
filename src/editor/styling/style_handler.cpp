/*
 * Decides whether a style request may run, which range it gets and how its result is recorded.
 * runStyleHandler applies the gates in order, then takes the range from one of three sources:
 * launchOwnedStyleRange while the launch restore owns the scroll position, a clamped startup
 * window until a selection restore completes, or persistentStyleRange otherwise. A refusal ends in
 * a report with the skipped scope and leaves the styled-range records and lastStyleSignature
 * untouched. A pass that runs updates both, and the records in turn let later visible requests be
 * skipped.
 */
#include "editor/styling/style_handler.h"

#include <algorithm>

#include "editor/editor_update_pass.h"
#include "editor/styling/ambient_focus.h"
#include "editor/styling/styled_range_records.h"
#include "editor/styling/visible_range.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using Scope = LatencyStylePassScope;
using platform::Range16;

namespace {

// In seconds, like the coordinator's clock.
constexpr platform::Seconds kRecentTypingWindow = 2.0;
constexpr int64_t kStartupClampLimit = 8'000;
constexpr int64_t kLaunchVisibleRequestLimit = 12'000;
constexpr int64_t kCenteredWindowWidth = 6'000;

std::u16string decimal(int64_t v) {
  // The digits and sign are ASCII, so copying char by char into UTF-16 is exact.
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

std::u16string describe(Range16 r) { return decimal(r.location) + u"-" + decimal(r.end()); }

// 3,000 units around `focus`, inside a text of `length` units longer than that.
Range16 caretStyleWindow(int64_t focus, int64_t length) {
  if (focus <= 0) return {0, kLocalStyleWindowLimit};
  const int64_t c = std::min(length - 1, focus);
  // The first bound is the last start that still fits the window. In a text of 10,000 units a
  // focus at 9,500 asks for a start at 8,000 and gets 7,000, so the window is 7,000-10,000 and
  // keeps its full width.
  return {std::min(length - kLocalStyleWindowLimit, std::max<int64_t>(0, c - kLocalStyleWindowLimit / 2)),
          kLocalStyleWindowLimit};
}

void report(const WrenloftTextEditor& value, Scope scope, double start, std::optional<double> styleMS,
            std::optional<double> passMS, std::optional<std::u16string> text) {
  if (value.markLatencyStylePass) value.markLatencyStylePass(scope, start, styleMS, passMS, std::move(text));
}

void launchEvent(const WrenloftTextEditor& value, std::u16string line) {
  if (value.recordLaunchRestoreEvent) value.recordLaunchRestoreEvent(std::move(line));
}

}  // namespace

// Here a is where the bounds start and b is their length, not their end. A range of 200 units at
// 10,000 in bounds 0-50,000 has its centre at 10,100 and gives the window 7,100-13,100, which is
// then widened to whole paragraphs. If that exceeds 8,000 units, the paragraphs are given up for a
// plain window around the same centre, 6,100-14,100.
Range16 centeredStyleWindow(Range16 range, EditorTextSurface& surface, int64_t a, int64_t b) {
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  const std::optional<Range16> inside = platform::intersection(range, {a, b});
  int64_t centre = inside && !inside->empty() ? inside->location + inside->length / 2
                                              : std::clamp<int64_t>(surface.selectedRange().location, 0, n);
  // Keeps the centre on a unit inside the bounds; with b at zero it becomes a.
  centre = std::min(std::max(centre, a), a + std::max<int64_t>(b - 1, 0));
  const int64_t w = std::min<int64_t>(b, kCenteredWindowWidth);
  const Range16 window{std::min(std::max(a + b - w, a), std::max(centre - w / 2, a)), w};
  Range16 widened = platform::clampRange(window, n);
  if (!widened.empty()) {
    const Range16 paragraphs = platform::clampRange(platform::paragraphRange(text, widened), n);
    if (!paragraphs.empty()) widened = paragraphs;
  }
  // Paragraphs may reach past the bounds, so the widened range is cut to them again.
  const Range16 result = platform::intersection(widened, {a, b}).value_or(Range16{a, 0});
  if (result.length <= kStartupClampLimit) return result.empty() ? window : result;
  return {std::min(std::max(a + b - kStartupClampLimit, a), std::max(centre - kStartupClampLimit / 2, a)),
          std::min<int64_t>(b, kStartupClampLimit)};
}

std::optional<Range16> persistentStyleRange(std::optional<Range16> requested, Scope scope, EditorTextSurface& surface) {
  const int64_t n = surface.length();
  // No range does not by itself stop a pass: runStyleHandler then falls back to the request as it
  // came.
  if (n == 0) return std::nullopt;
  if (!requested) {
    if (scope == Scope::full) return Range16{0, n};
    if (scope == Scope::visible) {
      SurfaceVisibleTextView view(surface);
      return stableVisibleStyleRange(view, {0, n});
    }
    return std::nullopt;
  }
  const std::optional<Range16> inside = nonEmptyPartInText(*requested, n);
  if (!inside) return std::nullopt;
  if (scope != Scope::local || n <= kLocalStyleWindowTextLength || inside->length <= kLocalStyleWindowLimit)
    return inside;
  // The cut follows the caret, not the request. In a text of 9,000 units a local request for
  // 0-4,000 with the caret at 4,000 becomes 2,500-5,500.
  return caretStyleWindow(surface.selectedRange().location, n);
}

std::optional<Range16> launchOwnedStyleRange(std::optional<Range16> requested, Scope scope, EditorTextSurface& surface,
                                             Coordinator& coordinator, std::u16string_view caller) {
  const WrenloftTextEditor& value = coordinator.editorValue();
  const std::u16string who(caller);
  // Ownership is asked again with a fresh time. If it ended since runStyleHandler looked, the
  // result is empty and that request is skipped as blocked.
  if (!coordinator.launchOwnsScroll(coordinator.now())) return std::nullopt;
  const int64_t n = surface.length();
  if (n == 0) return std::nullopt;
  if (!coordinator.launchRestoreSelection) {
    launchEvent(value, u"style refused caller=" + who + u" reason=no-saved-selection");
    return std::nullopt;
  }
  const Range16 saved = *coordinator.launchRestoreSelection;
  const Range16 window = centeredStyleWindow(saved, surface, 0, n);
  if (scope == Scope::full) {
    launchEvent(value, u"style refused caller=" + who + u" reason=full-pass");
    return std::nullopt;
  }
  if (scope == Scope::visible) {
    if (!requested) {
      launchEvent(value, u"style refused caller=" + who + u" reason=visible-without-range");
      return std::nullopt;
    }
    // The requested range serves as a test here: it must be short enough and overlap the window
    // around the saved selection. What gets styled is derived from that selection, not from the
    // request.
    const std::optional<Range16> inside = nonEmptyPartInText(*requested, n);
    if (!inside || inside->length > kLaunchVisibleRequestLimit ||
        platform::intersection(*inside, window).value_or(Range16{}).empty()) {
      launchEvent(value, u"style refused caller=" + who + u" reason=outside-selection-window");
      return std::nullopt;
    }
  }
  Range16 constrained;
  if (n <= kLocalStyleWindowTextLength) {
    constrained = platform::clampRange(window, n);
  } else if (window.length <= kLocalStyleWindowLimit) {
    constrained = window;
  } else {
    // The window is too wide for a local pass in a longer text, so it is cut to 3,000 units around
    // the saved location: 12,000 in a text of 20,000 gives 10,500-13,500.
    constrained = caretStyleWindow(saved.location, n);
  }
  if (constrained.empty()) return std::nullopt;
  launchEvent(value, u"style constrained caller=" + who + u" range=" + describe(constrained));
  return constrained;
}

void runStyleHandler(Coordinator& c, EditorTextSurface& surface, const WrenloftTextEditor& value,
                     std::optional<Range16> requested, Scope scope, const SearchHighlightPainter& highlights,
                     const StyleHandlerLabels& labels) {
  const platform::Seconds start = c.now();
  const bool owns = c.launchOwnsScroll(start);
  const int64_t n = surface.length();
  const auto skip = [&](std::u16string reason) {
    report(value, Scope::skipped, start, std::nullopt, std::nullopt, std::move(reason));
  };

  // In a large text a pass needs either launch ownership or the flag the coordinator holds while
  // it runs an edit's local pass. Callers without the flag are refused whatever their scope.
  if (n >= kLargeDocumentLength && !owns && !c.isExecutingEditLocalPersistentStylePass) {
    skip(u"large-doc-persistent-non-edit-denied");
    return;
  }
  // These two gates concern requests whose range would have to be read from the view. A visible
  // request that brings its range passes them by.
  if (scope == Scope::visible && !requested) {
    // Zero stands for no typing so far; without that test a clock still under two seconds would
    // count as recent typing. Typing at 10.0 refuses a request at 11.5 but not one at 12.0.
    if (n >= kLargeDocumentLength && c.lastTypingActivityAt > 0 &&
        start - c.lastTypingActivityAt < kRecentTypingWindow) {
      skip(u"recent-typing-visible-style-denied");
      return;
    }
    if (!c.scroll().isVisibleGeometryTrusted(c, labels.visibleGate, &surface)) {
      skip(u"visible-range-denied");
      return;
    }
  }

  std::optional<Range16> chosen;
  if (owns) {
    chosen = launchOwnedStyleRange(requested, scope, surface, c, labels.launchRange);
    if (!chosen) {
      skip(u"launch-owned-style-blocked");
      return;
    }
  } else if (c.launchRestoreSource == u"selection" && c.launchRestoreSelection && scope != Scope::local &&
             !c.launchRestoreCompleted) {
    // Until the launch restore completes, nothing styles far from where the writer will land.
    if (n > 0) {
      const std::optional<Range16> inside = requested ? nonEmptyPartInText(*requested, n) : std::nullopt;
      // A missing, outside or overlong request is replaced by a window around the caret's
      // paragraph; a request of up to 8,000 units is kept, cut to the text.
      if (!inside || inside->length > kStartupClampLimit) {
        chosen = centeredStyleWindow(
            paragraphRangeAtLocation(surface.textStorage().string(), surface.selectedRange().location), surface, 0, n);
      } else {
        chosen = inside;
      }
      if (value.markStartupTiming) value.markStartupTiming(u"startup style clamp", describe(*chosen));
    }
  } else {
    chosen = persistentStyleRange(requested, scope, surface);
  }
  // Without a chosen range the request goes on as it is. If it lies outside the text, stylePass
  // returns without styling; if there was none, stylePass uses the visible paragraphs.
  const std::optional<Range16> styled = chosen ? chosen : requested;

  // Local and full passes are never skipped as current. The soft record counts just during active
  // scrolling, because it comes from passes that did not reset the base attributes.
  if (scope == Scope::visible && chosen) {
    if (isStyledRangeCurrent(c, *chosen)) {
      skip(u"current-generation");
      return;
    }
    if (c.isActivelyScrolling && isScrollSoftRangeCurrent(c, *chosen)) {
      skip(u"active-scroll-soft-current");
      return;
    }
  }

  // Only local passes may reset the base attributes here; the others add on top.
  const bool baseReset = scope == Scope::local && std::exchange(c.pendingLocalStyleRequiresBaseReset, false);
  StylePassResult result;
  if (scope == Scope::full) {
    // New fonts can change line heights and shift the text, hence the wrapper. The callback fills
    // result by reference and result is read straight after, so it has to run before this call
    // returns.
    c.scroll().preserveVisiblePosition(c, surface, true, WrenloftTextEditor::ScrollOwner::idle, labels.fullPass, [&] {
      result =
          stylePass(c, surface, surface.selectedRange(), styled, scope, baseReset, kLocalStyleWindowLimit, highlights);
    });
  } else {
    result =
        stylePass(c, surface, surface.selectedRange(), styled, scope, baseReset, kLocalStyleWindowLimit, highlights);
  }
  // A pass that added styles without a reset earns the weaker soft record. A full or visible pass
  // also leaves pendingLocalStyleRequiresBaseReset set, since the scope test comes before the
  // exchange, so the waiting local pass still finds it.
  if (baseReset) {
    markStyledRangeCurrent(c, result.styledRange);
  } else {
    markScrollSoftRangeCurrent(c, result.styledRange);
  }

  // A recorded overlay range counts even with focus switched off, so the overlay code still gets a
  // turn to deal with what was drawn earlier.
  if (c.isAmbientFocusEnabled || c.lastAmbientOverlayRange) {
    if (requested || c.scroll().isVisibleGeometryTrusted(c, labels.postStyleGate, &surface)) {
      applyAmbientFocusOverlay(surface, requested, c, value, labels.ambient);
    }
  }

  report(value, scope, start, result.markdownStyleMS, result.passMS, result.rangeText);
  if (value.recordStartupTimingDuration) {
    value.recordStartupTimingDuration(
        u"style pass", start,
        u"scope=" + std::u16string(toRaw(scope).begin(), toRaw(scope).end()) + u" range=" + result.rangeText);
  }
  // Taken from the value the handler was installed with, whereas stylePass reads its fonts and
  // colours from the coordinator's current value.
  c.lastStyleSignature = editor::styleSignature(value);
}

}  // namespace wrenloft
