#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_text_surface.h"
#include "model/editor_commands.h"
#include "model/latency_records.h"
#include "model/writing_review_types.h"
#include "platform/core/clock.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"

namespace wrenloft {

// One whitespace marker: the character it stands on, "→" for a tab or "·" for a blank, and
// whether the character belongs to the line's trailing run of blanks and tabs.
struct WhitespaceMarker {
  int64_t location = 0;
  char16_t marker = u'\u00B7';
  bool trailing = false;
  bool operator==(const WhitespaceMarker&) const = default;
};
// The markers of the lines that `range` touches (other space characters get none).
std::vector<WhitespaceMarker> whitespaceMarkers(std::u16string_view text, platform::Range16 range);

// What typing `typed` at `location` becomes under the substitution switches: a straight quote
// turns curly (opening after a blank, a line break, an opening bracket or the start, closing
// otherwise) and a hyphen typed after a hyphen turns both into an em dash. `replaced` is the
// range the result replaces (the second hyphen takes back the first).
struct TypedSubstitution {
  platform::Range16 replaced;
  std::u16string text;
};
TypedSubstitution substituteTyping(std::u16string_view text, platform::Range16 range, std::u16string_view typed,
                                   bool quotes, bool dashes);

// Smart insertion of pasted text: a blank is added before it when it would otherwise join the
// word before it, and after it when it would join the word after it.
std::u16string smartInsertion(std::u16string_view text, platform::Range16 range, std::u16string_view pasted);

// Smart deletion of a cut selection: the range widened by one blank when deleting it alone would
// leave two blanks together, a blank before closing punctuation or the end of a line, or a blank
// at the start of a line. A selection that begins or ends with whitespace is kept as it is,
// since the writer chose those blanks.
platform::Range16 smartDeletionRange(std::u16string_view text, platform::Range16 range);

// The context menu's feedback items: the title and the represented object (the kind's raw value).
struct WritingToolsFeedbackMenuItem {
  const char* title;
  const char* representedObject;
};
inline constexpr WritingToolsFeedbackMenuItem kWritingToolsFeedbackMenuItems[] = {
    {"Report Missed Issue", "missedIssue"},
    {"Report False Alarm", "falseAlarm"},
    {"Report Bad Fix", "badFix"},
};
inline constexpr const char* kOpenWritingToolsFeedbackLogTitle = "Open Feedback Log";

// The line feeds in (location, length) of `text`, the range kept inside the text: a line feed
// counts unless the unit before it in the range is a carriage return, so a CR LF pair counts
// nothing, a lone carriage return nothing, and a line feed at the very start of the range one.
int64_t countLineFeeds(std::u16string_view text, int64_t location, int64_t length);

// How tall a text will be at `width` without laying it out: wrapped lines by an average glyph
// advance and paragraphs by the share of line feeds in (at most) its first and last 32,000 units.
struct DocumentHeightEstimate {
  int64_t charactersPerLine = 0;
  int64_t lines = 0;
  int64_t paragraphs = 0;
  double height = 0;
};
DocumentHeightEstimate estimatedDocumentHeight(std::u16string_view text, double width, double averageCharacterWidth,
                                               double lineHeight);

// The figures the estimate uses for the editor font: the average advance of the alphabet, the
// digits and five blanks, and the line height with the line spacing, rounded up.
struct EstimateFigures {
  double averageCharacterWidth = 1;
  double lineHeight = 0;
};
EstimateFigures estimateFigures(const platform::FontDescriptor& font, double lineSpacing);

// The editor's text view: a text view with hook points around key presses, insertion and paste
// for latency marks, style-work cancellation and typing preparation, plain-text paste, the
// writing-review hover highlight and whitespace markers drawn over the text, and continuous
// spelling drawn as an overlay. Unset hooks do nothing.
class LatencyTextView final : public platform::TextView, public EditorTextSurface {
  Q_OBJECT
 public:
  explicit LatencyTextView(platform::UndoManager* undoManager, const platform::Clock* clock = nullptr,
                           QWidget* parent = nullptr);
  ~LatencyTextView() override;

  std::function<std::optional<int64_t>(std::u16string, LatencyKeyClass)> beginLatencyKey;
  std::function<void(std::optional<int64_t>)> endLatencyKey;
  std::function<void(double, double)> markLatencyPrepareTyping;
  std::function<void()> beginLatencyInsert;
  std::function<void()> endLatencyInsert;
  std::function<void()> cancelPendingStyleRefresh;
  std::function<void()> prepareForTypingInput;
  std::function<void()> normalizeBlankCodeLineInsertion;
  std::function<void(WritingToolsFeedbackKind, platform::Range16, std::u16string)> captureWritingToolsFeedback;
  std::function<void()> openWritingToolsFeedbackLog;
  // Called once, when the view's first paint is done.
  std::function<void()> didFinishFirstPaint;

  bool showsWhitespaceMarkers() const { return showsWhitespaceMarkers_; }
  void setShowsWhitespaceMarkers(bool on);
  const std::optional<WritingReviewHoverHighlight>& writingReviewHoverHighlight() const { return hoverHighlight_; }
  void setWritingReviewHoverHighlight(std::optional<WritingReviewHoverHighlight> highlight);

  // The represented object of a feedback menu item is the kind's raw value.
  // True when the selection holds text that feedback can be captured for.
  bool canCaptureWritingToolsFeedback() const;
  void captureWritingToolsFeedbackMenuItem(const std::u16string& representedObject);
  void openWritingToolsFeedbackLogMenuItem();

  // ---- TextView overrides ----
  void keyDown(QKeyEvent* event) override;
  void insertText(std::u16string_view text, std::optional<platform::Range16> replacementRange = std::nullopt) override;
  void paste() override;
  void cut() override;
  QMenu* menuForEvent(QContextMenuEvent* event) override;
  // The misspelled word at `index` while continuous spelling is on and the dictionary is in.
  std::optional<platform::Range16> misspelledWordAt(int64_t index);
  // Puts `replacement` over `word` as one undo step, if the word still holds `expected`.
  void replaceMisspelledWord(platform::Range16 word, std::u16string_view expected, std::u16string_view replacement);
  void drawAfterText(QPainter& painter, const platform::Rect& dirty) override;

  // ---- EditorTextSurface ----
  const std::u16string& string() const { return TextView::string(); }
  platform::TextStorage& textStorage() override { return TextView::textStorage(); }
  platform::LayoutManager& layoutManager() override { return TextView::layoutManager(); }
  platform::Point textContainerOrigin() const override { return TextView::textContainerOrigin(); }
  platform::Range16 selectedRange() const override { return TextView::selectedRange(); }
  void setSelectedRange(platform::Range16 range) override { TextView::setSelectedRange(range); }
  platform::ClipView* clipView() override;
  bool hasKeyboardFocus() const override { return hasFocus(); }
  void takeKeyboardFocus() override { setFocus(Qt::OtherFocusReason); }
  bool isInKeyWindow() const override { return isActiveWindow(); }
  bool isScrollViewVisible() override;
  std::optional<platform::Rect> inputRectForCharacterRange(platform::Range16 range) override;
  bool shouldChangeText(platform::Range16 range, const std::optional<std::u16string>& replacement) override {
    return TextView::shouldChangeText(range, replacement);
  }
  void replaceCharacters(platform::Range16 range, std::u16string_view text) override;
  void didChangeText() override { TextView::didChangeText(); }
  const platform::AttributesPtr& typingAttributes() const override { return TextView::typingAttributes(); }
  void setTypingAttributes(platform::Attributes attributes) override { TextView::setTypingAttributes(std::move(attributes)); }
  bool isUndoingOrRedoing() const override;
  void setNeedsDisplay() override { update(); }
  TextCheckingSwitches textCheckingSwitches() const override { return switches_; }
  platform::UndoManager* editUndoManager() const override { return undoManager(); }
  void revealRange(platform::Range16 range) override { scrollRangeToVisible(range); }
  void setTextCheckingSwitches(const TextCheckingSwitches& switches) override;
  void spellingDidChange() override;
  std::optional<platform::FontDescriptor> viewFont() const override { return font(); }
  // The view keeps its text colour in the typing attributes.
  std::optional<platform::Color> viewTextColor() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawWritingReviewHoverHighlight(QPainter& painter, const platform::Rect& dirty);
  void drawWhitespaceMarkers(QPainter& painter, const platform::Rect& dirty);
  // Underlines the misspelled words of the visible paragraphs (drawing only), or removes the
  // underlines while continuous spelling is off; while it rests for typing they stay as they are.
  void refreshSpellingOverlay();
  // Puts the dictionary's guesses, "Learn Spelling" and "Ignore Spelling" before the menu's items.
  void addSpellingItems(QMenu* menu, platform::Range16 word);

  const platform::Clock* clock_;
  bool showsWhitespaceMarkers_ = false;
  std::optional<WritingReviewHoverHighlight> hoverHighlight_;
  TextCheckingSwitches switches_;
  std::optional<platform::Range16> spellCheckedRange_;
  bool hasSpellingOverlay_ = false;
  // How often a paint looks again for the dictionary while it loads.
  static constexpr int kSpellingRetryMs = 50;
  bool spellingRetryQueued_ = false;
  bool hasPainted_ = false;
};

// The editor's scroll view: runs `prepareForScrollInput` before it scrolls for the wheel.
class EditorScrollView final : public platform::ScrollView {
  Q_OBJECT
 public:
  explicit EditorScrollView(QWidget* parent = nullptr);

  std::function<void()> prepareForScrollInput;
  // After the viewport changed size: the wrap width and the document height follow it.
  std::function<void()> didResizeContent;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The scroll view's look: the paper colour without a background image (clear with one), a
// vertical overlay scroller inset 36 from the top, no border.
void configureScrollView(EditorScrollView& scrollView, bool hasEditorBackgroundImage, bool isDark);
// The text width follows the scroll view's content width less 48; true when it changed.
bool updateTextContainerGeometry(LatencyTextView& textView, EditorScrollView& scrollView);
// Sizes the text view for a large text whose first full layout waits, without laying out any
// text: the estimated height plus room below. Returns the height.
double applyApproximateStartupDocumentFrame(LatencyTextView& textView, EditorScrollView& scrollView,
                                            double lineSpacing);

}  // namespace wrenloft
