#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/attributes.h"
#include "platform/text/clip_view.h"
#include "platform/text/color.h"
#include "platform/text/font_descriptor.h"
#include "platform/text/geometry.h"
#include "platform/text/layout_manager.h"
#include "platform/text/text_storage.h"
#include "platform/text/undo_manager.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The text view's checking and substitution switches.
struct TextCheckingSwitches {
  bool continuousSpellChecking = false;
  // Continuous spelling is on but rests while keys arrive: the marks already drawn stay (moving
  // with the text) and nothing is checked again until it is back.
  bool spellingRestsWhileTyping = false;
  bool grammarChecking = false;
  bool automaticSpellingCorrection = false;
  bool smartInsertDelete = false;
  bool automaticQuoteSubstitution = false;
  bool automaticDashSubstitution = false;
  bool automaticTextReplacement = false;
  bool automaticLinkDetection = false;
  bool automaticDataDetection = false;
  bool automaticTextCompletion = false;
  bool operator==(const TextCheckingSwitches&) const = default;
};

// What the editor's coordinator and the styling and scroll code see of the text view: its
// storage and layout, where the text container sits, the selection, the clip view it scrolls in
// and keyboard focus, and the text system's change protocol. Written without the toolkit, so
// that code runs and is tested headless; the editor's text view is one implementation.
class EditorTextSurface {
 public:
  virtual ~EditorTextSurface() = default;

  virtual platform::TextStorage& textStorage() = 0;
  virtual platform::LayoutManager& layoutManager() = 0;
  // The text container's origin in the document frame.
  virtual platform::Point textContainerOrigin() const = 0;
  virtual platform::Range16 selectedRange() const = 0;
  virtual void setSelectedRange(platform::Range16 range) = 0;
  // The clip view of the enclosing scroll view; null when the view is not in one.
  virtual platform::ClipView* clipView() = 0;
  virtual bool hasKeyboardFocus() const = 0;
  virtual void takeKeyboardFocus() = 0;
  // Whether the view's window is the one taking keyboard input.
  virtual bool isInKeyWindow() const { return false; }
  // Whether the enclosing scroll view is shown; a hidden one still has its made-up size.
  virtual bool isScrollViewVisible() { return clipView() != nullptr; }
  // Where the text input rectangle of `range` lies, in the coordinates of the visible area
  // (document coordinates less the clip view's origin); none when the view cannot say.
  virtual std::optional<platform::Rect> inputRectForCharacterRange(platform::Range16) { return std::nullopt; }

  // The change protocol every edit of the editor's own goes through, so that undo, the edit
  // context and publishing see it like typing: ask (false: change nothing), replace in the
  // typing attributes, then tell.
  virtual bool shouldChangeText(platform::Range16 range, const std::optional<std::u16string>& replacement) = 0;
  virtual void replaceCharacters(platform::Range16 range, std::u16string_view text) = 0;
  virtual void didChangeText() = 0;

  virtual const platform::AttributesPtr& typingAttributes() const = 0;
  virtual void setTypingAttributes(platform::Attributes attributes) = 0;
  // True while the window's undo manager undoes or redoes.
  virtual bool isUndoingOrRedoing() const = 0;
  virtual void setNeedsDisplay() = 0;
  virtual TextCheckingSwitches textCheckingSwitches() const = 0;
  // The undo manager the view registers its edits with; null when undo is off.
  virtual platform::UndoManager* editUndoManager() const { return nullptr; }
  // Scrolls the range into view (no-op without a scroll view).
  virtual void revealRange(platform::Range16) {}
  virtual void setTextCheckingSwitches(const TextCheckingSwitches& switches) = 0;
  // The font the view draws unstyled text in; none when the view has none of its own.
  virtual std::optional<platform::FontDescriptor> viewFont() const { return std::nullopt; }
  virtual std::optional<platform::Color> viewTextColor() const { return std::nullopt; }
  // The dictionary's words changed: the spelling marks drawn over the text are redone.
  virtual void spellingDidChange() { setNeedsDisplay(); }

  const std::u16string& string() { return textStorage().string(); }
  int64_t length() { return textStorage().length(); }
};

}  // namespace wrenloft
