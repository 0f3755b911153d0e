// Commands the store hands to the editor (formatting, text size) and the reports that come back
// from the editor and its window: undo depth, scroll position, the preview's source position and
// the moment the window may show.

#include "store/store_editor_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Passes formatting commands and text size to the editor and turns what comes back into stored
// state. Scroll and preview positions are kept as fractions from 0 to 1, and changes within a
// small tolerance are dropped, so steady scrolling does not publish every report. The undo manager
// is not owned here: its raw pointer is used only while a lifetime token says it still exists, and
// its events reach the store as posted tasks.
constexpr double kSmallestEditorFontSize = 12;
constexpr double kLargestEditorFontSize = 72;
// Scroll and viewport reports closer than this to the stored value change nothing.
constexpr double kProgressTolerance = 0.001;
// Startup telemetry keeps the session alive this long after the window is ready.
constexpr platform::Seconds kStartupTimingKeepAlive = 2;

// A fraction limited to 0…1; a value that is not finite becomes 0 rather than staying NaN.
double unitFraction(double value) {
  // Infinity becomes 0 as well, not 1; a finite 1.7 is limited to 1.
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

// "start-end" in UTF-16 offsets gives end − start; anything else 0.
std::int64_t visibleLength(const std::optional<std::u16string>& visibleRange) {
  if (!visibleRange) return 0;
  const std::u16string& text = *visibleRange;
  // Splits at the first dash: "120-480" gives 360, while "-5-10" has an empty start and gives 0.
  const std::size_t dash = text.find(u'-');
  if (dash == std::u16string::npos) return 0;
  const auto number = [](std::u16string_view part) -> std::optional<std::int64_t> {
    // A sign of its own is no number; a plus sign before digits is allowed, as a minus is.
    if (!part.empty() && part.front() == u'+') part.remove_prefix(1);
    // std::from_chars takes no plus sign, so one is stripped above; a second one, as in "++5", is
    // refused here.
    if (part.empty() || part.front() == u'+') return std::nullopt;
    const std::string ascii = platform::utf16ToUtf8(part);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole part must be a number that fits: "12a" stops early and an overflowing value
    // reports an error, and both count as no number.
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
  };
  const std::u16string_view whole(text);
  const auto start = number(whole.substr(0, dash));
  const auto end = number(whole.substr(dash + 1));
  // A reversed range such as "480-120" gives 0, so the result is never negative.
  if (!start || !end || *start < 0 || *end < *start) return 0;
  return *end - *start;
}

}  // namespace

std::u16string markdownFormattingStatus(const MarkdownCommand& command) {
  using Kind = MarkdownCommand::Kind;
  switch (command.kind) {
    case Kind::heading: {
      // Limits the level in the message only, so 0 reads "Heading 1" and 9 reads "Heading 6"; the
      // command itself is passed on unchanged.
      const std::int64_t level = std::clamp<std::int64_t>(command.headingLevel, 1, 6);
      return u"Heading " + platform::asciiToUtf16(std::to_string(level)) + u" Markdown applied.";
    }
    case Kind::body: return u"Body style applied.";
    case Kind::bold: return u"Bold Markdown applied.";
    case Kind::italic: return u"Italic Markdown applied.";
    case Kind::strikethrough: return u"Strikethrough Markdown applied.";
    case Kind::link: return u"Link Markdown applied.";
    case Kind::inlineCode: return u"Inline code Markdown applied.";
    case Kind::codeBlock: return u"Code block Markdown applied.";
    case Kind::blockquote: return u"Blockquote Markdown applied.";
    case Kind::bulletedList: return u"Bulleted list Markdown applied.";
    case Kind::numberedList: return u"Numbered list Markdown applied.";
    case Kind::taskList: return u"Task list Markdown applied.";
    case Kind::table: return u"Table Markdown inserted.";
    case Kind::footnote: return u"Footnote Markdown inserted.";
    case Kind::horizontalRule: return u"Horizontal rule inserted.";
  }
  // Reached only by a value outside the listed kinds.
  return u"";
}

void WrenloftStore::requestMarkdownCommand(MarkdownCommand command) {
  std::u16string status = markdownFormattingStatus(command);
  pendingMarkdownCommand.set(command);
  // Set after the command, so whoever reacts to the new ID finds the command in place. The rising
  // number tells apart two identical commands in a row.
  pendingMarkdownCommandID.set(pendingMarkdownCommandID.peek() + 1);
  statusMessage.set(std::move(status));
}

namespace {

void changeEditorTextSize(WrenloftStore& store, double step) {
  store.selectActiveSearchMatch();
  // At 72 a further increase stays at 72, and the status is still shown.
  store.editorFontSize.set(
      std::clamp(store.editorFontSize.peek() + step, kSmallestEditorFontSize, kLargestEditorFontSize));
  // The fraction is cut off, not rounded: 14.5 reads "14 pt".
  const auto points = static_cast<std::int64_t>(std::trunc(store.editorFontSize.peek()));
  store.statusMessage.set(u"Editor text " + platform::asciiToUtf16(std::to_string(points)) + u" pt.");
}

}  // namespace

void WrenloftStore::increaseEditorTextSize() { changeEditorTextSize(*this, 1); }

void WrenloftStore::decreaseEditorTextSize() { changeEditorTextSize(*this, -1); }

// ---- Undo depth ----

StoreUndoManager* WrenloftStore::undoManager() const {
  // The raw pointer may outlive the manager, so callers go through here and get null once its
  // lifetime has ended.
  return undoManagerLifetime_.expired() ? nullptr : undoManager_;
}

void WrenloftStore::detachUndoManager() {
  // A manager that is already gone cannot be asked to remove its observers; the tokens are then
  // simply forgotten.
  if (StoreUndoManager* manager = undoManager()) {
    for (const int token : undoManagerObserverTokens_) manager->removeObserver(token);
  }
  undoManagerObserverTokens_.clear();
  undoManager_ = nullptr;
  undoManagerLifetime_.reset();
}

void WrenloftStore::attachUndoManager(StoreUndoManager* manager) {
  // Detaching first keeps a second attach of the same manager from observing each event twice.
  detachUndoManager();
  if (!manager) return;
  undoManager_ = manager;
  undoManagerLifetime_ = manager->lifetime();

  const std::weak_ptr<const void> lifetime = undoManagerLifetime_;
  const auto recordDepth = [lifetime, manager](WrenloftStore& store) {
    // This also runs later as a posted task, by which time the manager may be gone, so its
    // lifetime is checked before the captured pointer is used.
    if (lifetime.expired()) return;
    store.recordUndoDepth(std::max(manager->groupingLevel(), 0));
  };
  const WeakStoreReference weak = weakReference();
  for (const StoreUndoManager::Event event :
       {StoreUndoManager::Event::didUndo, StoreUndoManager::Event::didRedo, StoreUndoManager::Event::didOpenGroup}) {
    undoManagerObserverTokens_.push_back(manager->addObserver(event, [weak, recordDepth] {
      // Posted rather than run inside the notification, so the grouping level is read in a task of
      // its own.
      if (auto store = weak.lock()) store->postTask(recordDepth);
    }));
  }
  // Records the starting depth at once, without waiting for the first event.
  recordDepth(*this);
}

// ---- Scroll and viewport reports ----

void WrenloftStore::updateEditorScrollFraction(double fraction) {
  const double value = unitFraction(fraction);
  // A dropped report leaves the stored value alone, so slow scrolling still adds up: from 0.5, a
  // report of 0.5008 is ignored and 0.5012 is stored. Dropped reports schedule no autosave either.
  if (std::abs(value - editorScrollFraction.peek()) <= kProgressTolerance) return;
  editorScrollFraction.set(value);
  if (isShowingPreview.peek()) editorLiveViewportProgress.set(value);
  scheduleScrollAutosave();
}

void WrenloftStore::updateEditorLiveViewportProgress(double progress, std::u16string_view /*source*/) {
  if (!isShowingPreview.peek()) return;
  const double value = unitFraction(progress);
  if (std::abs(value - editorLiveViewportProgress.peek()) > kProgressTolerance) editorLiveViewportProgress.set(value);
}

void WrenloftStore::updatePreviewSourceProgress(std::optional<std::int64_t> characterLocation,
                                                std::optional<std::u16string> visibleRange,
                                                bool isActivelyScrolling) {
  if (!isShowingPreview.peek()) return;
  const auto textLength = static_cast<std::int64_t>(currentEditorBody().size());
  // Clears the position instead of keeping an old one when none can be given, or while a large
  // text is being scrolled.
  if ((isActivelyScrolling && textLength >= kLargeTextThreshold) || !characterLocation || textLength == 0) {
    previewSourceProgress.set(std::nullopt);
    return;
  }
  const std::int64_t visible = std::clamp<std::int64_t>(visibleLength(visibleRange), 0, textLength);
  // The furthest a top position can go with the visible part still inside the text. With 1000
  // units of text and "200-400" visible, the span is 800, and location 400 gives 0.5.
  const std::int64_t span = textLength - visible;
  const double progress =
      span < 1 ? 0.0
               : static_cast<double>(std::clamp<std::int64_t>(*characterLocation, 0, span)) / static_cast<double>(span);
  const std::optional<double>& stored = previewSourceProgress.peek();
  // With nothing stored yet, the first position is published however small it is.
  if (!stored || std::abs(*stored - progress) > kProgressTolerance) previewSourceProgress.set(progress);
}

void WrenloftStore::markWindowReadyForDisplay() {
  // Later calls change nothing, so the ready time stays that of the first call and the keep-alive
  // is not extended.
  if (isWindowReadyForDisplay.peek()) return;
  isWindowReadyForDisplay.set(true);
  const Seconds readyAt = mediaTime();
  startupTiming_.startupTimingReadyAt = readyAt;
  startupTiming_.startupTimingKeepAliveUntil = readyAt + kStartupTimingKeepAlive;
}

}  // namespace wrenloft
